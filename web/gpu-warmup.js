// A worker that makes one WebGL context, as the demo's program makes its own (the kit's
// ofPlatformWeb.cpp: opaque, a depth buffer, no smoothing, WebGL 1), on a canvas of its own, and
// says whether it got one. The browser's first context of a session can wait tens of milliseconds
// for its GPU side to start; here that wait is this thread's, not the page's main thread's, and
// it comes while the program is still on its way. page.js starts it.
//
// The context is then let go, but the worker stays, idle, for as long as the page: a worker that
// ends, by itself or ended by the page, has the main thread wait for its thread to stop, some
// 50 ms in Chromium while its GPU side is new, in the middle of the page's start.
var context = null;
try {
  context = new OffscreenCanvas(1, 1).getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false });
} catch (error) {
  // No WebGL here: the page's own context creation says what the browser lacks.
}
postMessage(context !== null);
var loser = context && context.getExtension('WEBGL_lose_context');
if (loser) loser.loseContext();
