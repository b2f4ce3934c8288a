// Synthesises every sound of the game into assets/Sounds as mono 44.1 kHz
// Ogg Vorbis (encoded by oggenc, vorbis-tools). No samples: oscillators,
// envelopes and seeded noise only, so the output is byte-identical on every run.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = path.resolve(here, '../assets/Sounds');
const RATE = 44100;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'flagball-sounds-'));

// Small deterministic generator (mulberry32) for noise.
function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const midi = (n) => 440 * Math.pow(2, (n - 69) / 12);
const buffer = (seconds) => new Float64Array(Math.ceil(seconds * RATE));

const waves = {
  sine: (p) => Math.sin(2 * Math.PI * p),
  triangle: (p) => 1 - 4 * Math.abs((p % 1) - 0.5),
  square: (p) => ((p % 1) < 0.5 ? 0.6 : -0.6),
  saw: (p) => 2 * (p % 1) - 1,
};

// Adds one note: wave, frequency (Hz, or a function of time for sweeps),
// start and length in seconds, peak gain, attack and release in seconds.
function note(buf, { wave = 'sine', freq, start = 0, length, gain = 0.5, attack = 0.005, release = 0.05, vibrato = 0, wrap = false }) {
  const s0 = Math.round(start * RATE), n = Math.round((length + release) * RATE);
  let phase = 0;
  for (let i = 0; i < n; i++) {
    const t = i / RATE;
    const f = typeof freq === 'function' ? freq(t) : freq;
    phase += (f * (1 + vibrato * Math.sin(2 * Math.PI * 5 * t))) / RATE;
    let env = t < attack ? t / attack : 1;
    if (t > length) env *= Math.max(0, 1 - (t - length) / release);
    let k = s0 + i;
    if (wrap) k %= buf.length;
    else if (k >= buf.length) break;
    buf[k] += gain * env * waves[wave](phase);
  }
}

function noise(buf, { start = 0, length, gain = 0.3, decay = 30, seed = 1, lowpass = 0.3, wrap = false }) {
  const r = rng(seed), s0 = Math.round(start * RATE), n = Math.round(length * RATE);
  let y = 0;
  for (let i = 0; i < n; i++) {
    y += lowpass * (r() * 2 - 1 - y); // one-pole low-pass softens the hiss
    let k = s0 + i;
    if (wrap) k %= buf.length;
    else if (k >= buf.length) break;
    buf[k] += gain * Math.exp((-decay * i) / RATE) * y;
  }
}

function normalise(buf, peak) {
  let m = 0;
  for (const v of buf) m = Math.max(m, Math.abs(v));
  if (m > 0) for (let i = 0; i < buf.length; i++) buf[i] *= peak / m;
  // Short fades keep the ends click-free.
  const f = Math.min(64, buf.length >> 2);
  for (let i = 0; i < f; i++) { buf[i] *= i / f; buf[buf.length - 1 - i] *= i / f; }
  return buf;
}

// Ogg Vorbis, a tenth of the WAV's size; the fixed stream number keeps the files the same run to run.
function writeOgg(name, buf) {
  const wav = path.join(tmp, `${name}.wav`);
  writeWav(wav, buf);
  execFileSync('oggenc', ['-Q', '-q', '5', '--serial', '1', '-o', path.join(outDir, `${name}.ogg`), wav]);
}

function writeWav(file, buf) {
  const data = Buffer.alloc(buf.length * 2);
  for (let i = 0; i < buf.length; i++) data.writeInt16LE(Math.max(-32768, Math.min(32767, Math.round(buf[i] * 32767))), i * 2);
  const h = Buffer.alloc(44);
  h.write('RIFF', 0); h.writeUInt32LE(36 + data.length, 4); h.write('WAVE', 8);
  h.write('fmt ', 12); h.writeUInt32LE(16, 16); h.writeUInt16LE(1, 20); h.writeUInt16LE(1, 22);
  h.writeUInt32LE(RATE, 24); h.writeUInt32LE(RATE * 2, 28); h.writeUInt16LE(2, 32); h.writeUInt16LE(16, 34);
  h.write('data', 36); h.writeUInt32LE(data.length, 40);
  fs.writeFileSync(file, Buffer.concat([h, data]));
}

const sounds = {
  // A unit bumps into a node: soft thud.
  damage() {
    const b = buffer(0.16);
    note(b, { freq: (t) => 180 - 500 * t, length: 0.06, gain: 0.8, release: 0.08 });
    noise(b, { length: 0.1, gain: 0.5, decay: 45, seed: 7 });
    return normalise(b, 0.6);
  },
  // Units leave a node: short rising blip.
  attack() {
    const b = buffer(0.14);
    note(b, { wave: 'triangle', freq: (t) => 420 + 5200 * t, length: 0.07, gain: 0.6, release: 0.06 });
    return normalise(b, 0.5);
  },
  // A node is captured: bright rising chime.
  get() {
    const b = buffer(0.5);
    [84, 88, 91].forEach((n, i) => note(b, { freq: midi(n), start: i * 0.06, length: 0.1, gain: 0.5, release: 0.25 }));
    [84, 88, 91].forEach((n, i) => note(b, { wave: 'triangle', freq: midi(n + 12), start: i * 0.06, length: 0.05, gain: 0.12, release: 0.15 }));
    return normalise(b, 0.6);
  },
  // The player loses a node: falling two-tone.
  lose() {
    const b = buffer(0.5);
    note(b, { wave: 'square', freq: midi(67), length: 0.1, gain: 0.3, release: 0.05 });
    note(b, { wave: 'square', freq: (t) => midi(62) * (1 - 0.08 * t), start: 0.13, length: 0.16, gain: 0.3, release: 0.18 });
    return normalise(b, 0.5);
  },
  // Two units annihilate: a soft, short puff of air.
  puff() {
    const b = buffer(0.09);
    noise(b, { length: 0.08, gain: 0.6, decay: 60, seed: 11, lowpass: 0.18 });
    note(b, { freq: (t) => 520 - 3000 * t, length: 0.02, gain: 0.25, attack: 0.001, release: 0.03 });
    return normalise(b, 0.35);
  },
  // Any node changes hands: a quick sweep up into a bell.
  capture() {
    const b = buffer(0.35);
    note(b, { wave: 'triangle', freq: (t) => 300 + 2400 * t, length: 0.08, gain: 0.3, release: 0.03 });
    note(b, { freq: midi(79), start: 0.08, length: 0.05, gain: 0.45, release: 0.2 });
    return normalise(b, 0.45);
  },
  // UI tap: quick pop.
  button() {
    const b = buffer(0.07);
    note(b, { freq: (t) => 1400 - 9000 * t, length: 0.02, gain: 0.7, attack: 0.001, release: 0.04 });
    return normalise(b, 0.5);
  },
  // Stage won: little fanfare.
  win() {
    const b = buffer(1.6);
    const seq = [[72, 0, 0.12], [76, 0.12, 0.12], [79, 0.24, 0.12], [84, 0.36, 0.5]];
    for (const [n, s, l] of seq) {
      note(b, { wave: 'square', freq: midi(n), start: s, length: l, gain: 0.25, release: 0.3, vibrato: l > 0.3 ? 0.004 : 0 });
      note(b, { wave: 'triangle', freq: midi(n - 12), start: s, length: l, gain: 0.35, release: 0.3 });
    }
    for (const n of [60, 64, 67]) note(b, { wave: 'triangle', freq: midi(n), start: 0.36, length: 0.6, gain: 0.2, attack: 0.03, release: 0.5 });
    return normalise(b, 0.7);
  },
  // Stage lost: slow, sad descent.
  lose_stage() {
    const b = buffer(1.8);
    const seq = [[67, 0, 0.25], [66, 0.3, 0.25], [65, 0.6, 0.25], [64, 0.9, 0.6]];
    for (const [n, s, l] of seq) {
      note(b, { wave: 'triangle', freq: midi(n), start: s, length: l, gain: 0.4, release: 0.25, vibrato: 0.006 });
      note(b, { freq: midi(n - 24), start: s, length: l, gain: 0.3, release: 0.25 });
    }
    return normalise(b, 0.6);
  },
  // Menu and battle loop: 24 s, C - Am - F - G three times at 120 bpm.
  // Notes that ring past the end wrap to the start, so the loop is seamless.
  music() {
    const beat = 0.5, bar = 4 * beat, bars = 12;
    const b = buffer(bars * bar);
    const chords = [[48, 52, 55], [45, 48, 52], [41, 45, 48], [43, 47, 50]];
    const scale = [60, 62, 64, 67, 69, 72, 74, 76];
    const r = rng(2026);
    for (let k = 0; k < bars; k++) {
      const ch = chords[k % 4], t0 = k * bar;
      for (const n of ch) note(b, { wave: 'triangle', freq: midi(n + 12), start: t0, length: bar - 0.2, gain: 0.07, attack: 0.4, release: 0.5, wrap: true });
      note(b, { freq: midi(ch[0] - 12), start: t0, length: beat * 1.5, gain: 0.28, release: 0.2, wrap: true });
      note(b, { freq: midi(ch[0] - 12), start: t0 + 2 * beat, length: beat * 1.5, gain: 0.22, release: 0.2, wrap: true });
      // A pentatonic pluck line that leans on the chord tones.
      for (let s = 0; s < 8; s++) {
        if (k % 4 === 3 && s >= 6) continue; // breathe at the end of each phrase
        if (r() < 0.3) continue;
        const pick = s % 2 === 0 ? ch[Math.floor(r() * 3)] + 24 : scale[Math.floor(r() * scale.length)];
        note(b, { wave: 'sine', freq: midi(pick), start: t0 + s * beat / 2, length: 0.08, gain: 0.12, release: 0.35, wrap: true });
        note(b, { wave: 'triangle', freq: midi(pick + 12), start: t0 + s * beat / 2, length: 0.03, gain: 0.025, release: 0.12, wrap: true });
      }
      // Brushed hats on the off-beats.
      for (let s = 0; s < 4; s++) noise(b, { start: t0 + s * beat + beat / 2, length: 0.06, gain: 0.05, decay: 70, seed: 100 + k * 4 + s, lowpass: 0.9, wrap: true });
    }
    // No fades here: the loop point has to stay continuous.
    let m = 0;
    for (const v of b) m = Math.max(m, Math.abs(v));
    for (let i = 0; i < b.length; i++) b[i] *= 0.3 / m;
    return b;
  },
};

fs.mkdirSync(outDir, { recursive: true });
for (const f of fs.readdirSync(outDir)) if (/\.(wav|ogg)$/.test(f)) fs.unlinkSync(path.join(outDir, f));
for (const [name, make] of Object.entries(sounds)) writeOgg(name, make());
fs.rmSync(tmp, { recursive: true, force: true });
console.log(`sounds: ${Object.keys(sounds).length} files`);
