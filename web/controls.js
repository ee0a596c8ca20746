// The page's on-screen controls: hold-to-act buttons for turn left, thrust and turn right, for
// touch, pen and mouse alike. A held button is a held key to the demo: the buttons hand the
// kit the arrow keys' own codes, through the same queue as the keyboard.
//
// Each button is held while at least one pointer is down on it, so that several fingers can
// hold several buttons at once (turn while thrusting). A pointer lets go of a button when it
// goes up, when the browser cancels it (a system gesture), or when it leaves the button.
// When the page loses the focus or the tab is hidden, the kit itself releases every held key;
// the buttons then only forget their pointers, so that no key is released twice.
//
// By keyboard, a focused button is held while Space or Enter is held down on it, and lets go
// when the key comes up or the button loses the focus.
//
// A click that no press of the button's own came before (a screen reader's, voice control's) is
// a tap: the kit holds the key for one update of the demo, a short turn or thrust.
//
// Once the demo has ended the buttons are disabled, and say why.
(function () {
  'use strict';
  var controls = [
    { id: 'turn-left', key: 'OF_KEY_LEFT' },
    { id: 'thrust', key: 'OF_KEY_UP' },
    { id: 'turn-right', key: 'OF_KEY_RIGHT' },
  ];
  // The pointer id under which a key on a focused button holds it.
  var keyboardPointer = { pointerId: -1, pointerType: 'keyboard', preventDefault: function () {} };
  var holdingKeys = [' ', 'Enter'];
  // A click this soon after a button let go of a press is that press's own.
  var clickAfterRelease = 1000;

  function sendKey(name, pressed) {
    shipdrift.call('ofkitWebKey', shipdrift.key(name), pressed ? 1 : 0);
  }

  function anyHeld() {
    return controls.some(function (control) { return control.pointers.size > 0; });
  }

  // No gesture that starts on a button scrolls or zooms, and its text is never selected or
  // offered for copying. Set here rather than in the page's style, which is about layout.
  function holdOnly(style) {
    style.touchAction = 'none';
    style.userSelect = 'none';
    style.webkitUserSelect = 'none';
    style.webkitTouchCallout = 'none';
  }

  // While a button is held, a second finger elsewhere neither scrolls nor zooms the page, and
  // nothing selects text or opens a context menu.
  function holding() {
    var root = document.documentElement;
    if (anyHeld()) {
      holdOnly(root.style);
    } else {
      ['touchAction', 'userSelect', 'webkitUserSelect', 'webkitTouchCallout'].forEach(function (name) {
        root.style[name] = '';
      });
    }
  }

  function press(control, event) {
    event.preventDefault();  // no focus, text selection or emulated mouse events
    if (event.pointerType === 'mouse' && event.button !== 0) return;  // only the main button acts
    // A touch captures its pointer to the button it started on; without the capture the
    // pointer's leaving the button is reported.
    if (control.button.hasPointerCapture(event.pointerId)) control.button.releasePointerCapture(event.pointerId);
    if (control.pointers.has(event.pointerId)) return;
    control.pointers.add(event.pointerId);
    if (control.pointers.size === 1) {
      control.button.classList.add('held');
      sendKey(control.key, true);
    }
    holding();
  }

  function release(control, event) {
    if (!control.pointers.delete(event.pointerId)) return;
    control.releasedAt = performance.now();
    if (control.pointers.size === 0) {
      control.button.classList.remove('held');
      sendKey(control.key, false);
    }
    holding();
  }

  // The kit has released the keys already: only the buttons' own record is cleared. A finger
  // that still holds a button lifts later, and its click is that press's own.
  function forgetPointers() {
    controls.forEach(function (control) {
      if (control.pointers.size > 0) control.releasedAt = performance.now();
      control.pointers.clear();
      control.button.classList.remove('held');
    });
    holding();
  }

  controls.forEach(function (control) {
    control.button = document.getElementById(control.id);
    control.pointers = new Set();
    holdOnly(control.button.style);
    control.button.addEventListener('pointerdown', function (event) { press(control, event); });
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) {
      control.button.addEventListener(type, function (event) { release(control, event); });
    });
    control.button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    control.button.addEventListener('keydown', function (event) {
      if (holdingKeys.indexOf(event.key) >= 0) press(control, keyboardPointer);
    });
    control.button.addEventListener('keyup', function (event) {
      if (holdingKeys.indexOf(event.key) >= 0) release(control, keyboardPointer);
    });
    control.button.addEventListener('blur', function () { release(control, keyboardPointer); });
    control.releasedAt = -Infinity;
    control.button.addEventListener('click', function () {
      if (control.pointers.size > 0 || performance.now() - control.releasedAt < clickAfterRelease) return;
      shipdrift.call('ofkitWebTap', shipdrift.key(control.key));
    });
  });

  ['touchmove', 'selectstart', 'contextmenu'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      if (anyHeld()) event.preventDefault();
    }, { passive: false });
  });
  window.addEventListener('blur', forgetPointers);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) forgetPointers();
  });

  shipdrift.on('exit', function () {
    forgetPointers();
    controls.forEach(function (control) {
      control.button.disabled = true;
      control.button.title = 'The demo has ended (Escape): start it again to steer.';
    });
  });
}());
