// Replays in links (replay_share.cpp): a fragment "#replay=TEXT" the page was opened with is
// taken out of the address at once (a reload does not play it again) and handed to the game
// when it asks; sharing goes through the system's share sheet where there is one, else the
// link is copied. The fragment never reaches a server.

(function () {
  var link = null;
  var key = '#replay=';
  if (location.hash.indexOf(key) === 0) {
    link = location.hash.slice(key.length);
    history.replaceState(history.state, '', location.pathname + location.search);
  }

  Module['updraftReplayLinkLength'] = function () {
    return link === null ? -1 : link.length;
  };
  Module['updraftReplayLinkChar'] = function (i) {
    return link.charCodeAt(i);
  };
  Module['updraftReplayLinkDone'] = function () {
    link = null;
  };

  // A short note over the game, gone after a few seconds.
  var note = null;
  var noteTimer = 0;
  Module['updraftReplayMessage'] = function (text) {
    if (!note) {
      note = document.createElement('div');
      note.setAttribute('role', 'status');
      note.style.cssText =
        'position:fixed;left:50%;bottom:12%;transform:translateX(-50%);max-width:80%;' +
        'padding:12px 20px;border-radius:18px;background:rgba(20,24,60,0.88);color:#fff;' +
        'font:bold 16px sans-serif;text-align:center;z-index:10;pointer-events:none';
      document.body.appendChild(note);
    }
    note.textContent = text;
    note.style.display = 'block';
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function () {
      note.style.display = 'none';
    }, 3500);
  };

  Module['updraftShareReplay'] = function (fragment, copied) {
    var url = location.origin + location.pathname + location.search + key + fragment;
    Module['updraftLastShared'] = url; // for the page's test
    if (navigator.share) {
      navigator.share({ title: 'Updraft', url: url }).catch(function () {});
      return;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).then(
        function () {
          Module['updraftReplayMessage'](copied);
        },
        function () {}
      );
    }
  };
})();
