#!/usr/bin/env python3
"""A TCP proxy on loopback that delays what passes each way and loses some of it, as a poor link does.

Every chunk is held back by a delay drawn between DELAY - JITTER and DELAY + JITTER milliseconds; a lost
packet on a TCP link costs a retransmission, so a LOSS share of chunks waits a further retransmission
timeout (200 to 400 ms). Order is kept, as TCP keeps it. Prints its port on the first line.
    lossy_proxy.py TARGET_PORT [DELAY_MS JITTER_MS LOSS]
"""
import asyncio
import random
import sys


async def pipe(reader, writer, delay, jitter, loss):
    loop = asyncio.get_running_loop()
    last = 0.0
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            due = loop.time() + random.uniform(delay - jitter, delay + jitter) / 1000
            if random.random() < loss:
                due += random.uniform(0.2, 0.4)
            due = max(due, last)
            last = due
            await asyncio.sleep(max(0.0, due - loop.time()))
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def main():
    target = int(sys.argv[1])
    delay = float(sys.argv[2]) if len(sys.argv) > 2 else 150
    jitter = float(sys.argv[3]) if len(sys.argv) > 3 else 50
    loss = float(sys.argv[4]) if len(sys.argv) > 4 else 0.02

    async def serve(client_reader, client_writer):
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target)
        await asyncio.gather(pipe(client_reader, server_writer, delay, jitter, loss),
                             pipe(server_reader, client_writer, delay, jitter, loss))

    server = await asyncio.start_server(serve, "127.0.0.1", 0)
    print(f"Proxy on port {server.sockets[0].getsockname()[1]}", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
