// The panel's scripts, which come after the first frame (page.js), begin here: the controls that
// they act on, which the page shows disabled until then (index.html), are enabled, before any of
// the scripts disables one again (once the demo has ended, say).
Array.prototype.forEach.call(document.querySelectorAll('#panel [disabled]'), function (control) { control.disabled = false; });
