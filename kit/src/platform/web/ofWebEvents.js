// The page's events that the web window hears, linked into the program with --js-library in
// place of emscripten's html5 library, which copies every field of every event into memory and
// keeps tables of listeners to remove: a good part of the glue code a slow phone downloads
// before the first frame. Each event goes to a handler of ofPlatformWeb.cpp as plain numbers; what
// it means for the app (the key table, the key rules) stays on the C++ side.
mergeInto(LibraryManager.library, {
  // Listens, in the capture phase as the html5 API does, to:
  //   keydown and keyup on the window: KeyboardEvent.key and .code are written to `keyNames`
  //     (each at most 31 bytes and a 0, .code at keyNames + 32), then
  //     keyEvent(pressed, withShortcutModifier) is called (Ctrl, Alt or Meta held), and the
  //     browser's own handling is prevented where it returns non-zero;
  //   blur on the window, of the window or of anything in the page: focusLost();
  //   visibilitychange on the document: visibilityChanged(hidden);
  //   webglcontextlost and webglcontextrestored on the drawing canvas: contextLost() and
  //     contextRestored(), the loss prevented, so that the browser gives the context back;
  //     contextLost() at once where the context is lost already.
  ofkitWebListen__deps: ['$ofkitGL'],
  ofkitWebListen: function (keyNames, keyEvent, focusLost, visibilityChanged, contextLost,
    contextRestored) {
    function key(event) {
      stringToUTF8(event.key || '', keyNames, 32);
      stringToUTF8(event.code || '', keyNames + 32, 32);
      var withShortcutModifier = event.ctrlKey || event.altKey || event.metaKey;
      if ({{{ makeDynCall('iii', 'keyEvent') }}}(event.type == 'keydown', withShortcutModifier))
        event.preventDefault();
    }
    addEventListener('keydown', key, true);
    addEventListener('keyup', key, true);
    addEventListener('blur', function () { {{{ makeDynCall('v', 'focusLost') }}}(); }, true);
    document.addEventListener('visibilitychange', function () {
      {{{ makeDynCall('vi', 'visibilityChanged') }}}(document.hidden);
    }, true);
    var canvas = ofkitGL.context.canvas;
    canvas.addEventListener('webglcontextlost', function (event) {
      event.preventDefault();
      {{{ makeDynCall('v', 'contextLost') }}}();
    }, true);
    canvas.addEventListener('webglcontextrestored', function () {
      {{{ makeDynCall('v', 'contextRestored') }}}();
    }, true);
    // A context that the page made early may have been lost before these listeners were here.
    if (ofkitGL.context.isContextLost()) {{{ makeDynCall('v', 'contextLost') }}}();
  },
});
