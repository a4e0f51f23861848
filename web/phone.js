// Linked into the game's JavaScript (--pre-js): what a phone's player expects of the page.
//  - The first tap asks for full screen and landscape (browsers allow both only from a gesture).
//  - Every gesture until it runs resumes the audio (browsers start it suspended).
//  - The back gesture (or the browser's back button) is the game's back key: one history entry
//    is kept above the page and put back each time it is used; the game's quitting leaves the page.
//  - A rotation settles before the canvas follows it.
//  - The service worker (sw.js) is registered on http(s) only, and not with ?sw=0 (tests).
//  - Only a cancellable event is cancelled (see below).
(function () {
  if (typeof window === 'undefined') return;

  // SDL cancels every touch it takes. A touch the browser has already handed to scrolling or to the
  // switch to full screen cannot be cancelled, and the browser reports the attempt as an error on
  // the console; cancelling it does nothing anyway, so it is not attempted.
  var cancel = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () {
    if (this.cancelable) cancel.call(this);
  };

  // The page shell stays the build's own; what makes it installable is added here.
  var addLink = function (rel, href) {
    if (document.querySelector('link[rel="' + rel + '"]')) return;
    var link = document.createElement('link');
    link.rel = rel;
    link.href = href;
    document.head.appendChild(link);
  };
  addLink('manifest', 'manifest.webmanifest');
  addLink('icon', 'icons/icon-192.png');
  addLink('apple-touch-icon', 'icons/icon-192.png');

  var resumeAudio = function () {
    var contexts = [];
    if (Module.SDL2 && Module.SDL2.audioContext) contexts.push(Module.SDL2.audioContext);
    var running = true;
    contexts.forEach(function (ctx) {
      if (ctx.state !== 'running') {
        running = false;
        ctx.resume().catch(function () {});
      }
    });
    // No context yet (the game opens its device later) counts as not running.
    return running && contexts.length > 0;
  };

  var backArmed = false;
  var armBack = function () {
    // An entry pushed without a gesture is skipped by the back button, so this waits for one.
    if (backArmed || !window.history || !history.pushState) return;
    backArmed = true;
    history.pushState({tarvekFront: true}, '');
  };
  // The game's own end (the back key in the main menu): back past our entry, out of the page. A page
  // opened on its own has nowhere to go back to and stays with the game's last frame.
  Module.tvLeavePage = function () {
    if (backArmed && history.length > 2) history.go(-2);
  };
  window.addEventListener('popstate', function () {
    if (!backArmed) return;
    if (Module.calledRun && typeof _tv_back_key === 'function') _tv_back_key();
    history.pushState({tarvekFront: true}, '');
  });

  var wentFullscreen = false;
  var goFullscreen = function () {
    if (wentFullscreen) return;
    wentFullscreen = true;
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return lock();
    try {
      var p = request.call(el, {navigationUI: 'hide'});
      if (p && p.then) p.then(lock, function () {});
      else lock();
    } catch (e) {}
  };

  var audioRunning = false;
  var onGesture = function (e) {
    armBack();
    if (!audioRunning) audioRunning = resumeAudio();
    // A tap, not a mouse click: a desktop browser stays as the player left it.
    var touch = e.type === 'touchend' || (e.type === 'pointerup' && e.pointerType === 'touch');
    if (touch) goFullscreen();
  };
  ['touchend', 'pointerup', 'keydown', 'mousedown'].forEach(function (kind) {
    window.addEventListener(kind, onGesture, {capture: true, passive: true});
  });

  // A phone reports its new size in steps while it turns; the last one counts.
  var settle = null;
  var relayout = function () {
    clearTimeout(settle);
    settle = setTimeout(function () { window.dispatchEvent(new Event('resize')); }, 250);
  };
  window.addEventListener('orientationchange', relayout);
  if (screen.orientation && screen.orientation.addEventListener) screen.orientation.addEventListener('change', relayout);

  var wantWorker = /^https?:$/.test(location.protocol) && !/[?&]sw=0(&|$)/.test(location.search);
  if (wantWorker && navigator.serviceWorker) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('tarvek-front: no offline copy (the service worker failed)', e);
      });
    });
  }
})();
