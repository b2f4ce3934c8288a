// The options the page's address may give the game: ?seed=7&scene=Gameplay gives --seed 7 --scene Gameplay.
// A link can be sent to anyone, so only what a player may choose comes from it; the developer options
// (the console, recordings, scripts, bots, pretend screens...) come from the address only in a
// developer build (a Debug build of the browser version: cmake/WebSite.cmake fills in the mark below).
(function (scope) {
  var developerBuild = '@FLAGBALL_DEVELOPER@' === 'ON';
  // Name: the values it takes (null: a switch, which takes none).
  var PLAYER_OPTIONS = {
    seed: /^[0-9]{1,19}$/,
    scene: /^(Menu|Gameplay)$/,
    // A language code as the game lists them (en, pt-BR, zh-Hans): a link in the reader's language.
    language: /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8}){0,2}$/,
    offline: null
  };

  // The command-line options for an address's query ("?seed=7"); what is left out is said in ignored.
  scope.FlagballAddressOptions = function (search, developer) {
    if (developer === undefined) {
      developer = developerBuild;
    }
    var args = [];
    var ignored = [];
    new URLSearchParams(search).forEach(function (value, key) {
      if (developer) {
        args.push('--' + key);
        if (value !== '') {
          args.push(value);
        }
        return;
      }
      var allowed = Object.prototype.hasOwnProperty.call(PLAYER_OPTIONS, key) ? PLAYER_OPTIONS[key] : undefined;
      if (allowed === null) {
        args.push('--' + key);
      } else if (allowed && allowed.test(value)) {
        args.push('--' + key, value);
      } else {
        ignored.push(key);
      }
    });
    return { arguments: args, ignored: ignored };
  };
})(this);
