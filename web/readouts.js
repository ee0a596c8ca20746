// The text of the demo's frame (its readouts) as page text, in the colours it is drawn in: large
// enough to read on a phone, where the canvas's glyphs are a few pixels tall, and there for
// screen readers on every screen. The kit hands over the lines of the last frame shown a few
// times a second ("#rrggbb text" each); the page shows them as they are, never formatting a
// number itself. The list is not a live region: a screen reader reads it when asked, rather
// than a dozen times a second.
(function () {
  'use strict';
  var list = document.getElementById('readouts-list');
  // What each item shows, kept here so that a hand-over compares strings rather than reading the
  // page: { element, text (its one text node), words, colour }.
  var shown = [];

  shipdrift.on('frame-text', function (text) {
    var lines = text.split('\n');
    lines.pop();  // each line ends with a newline
    while (shown.length > lines.length) {
      list.removeChild(list.lastChild);
      shown.pop();
    }
    for (var index = 0; index < lines.length; ++index) {
      var line = lines[index];
      var item = shown[index];
      if (!item) {
        var element = list.appendChild(document.createElement('li'));
        item = shown[index] = { element: element, text: element.appendChild(document.createTextNode('')), words: '', colour: '' };
      }
      var words = line.slice(8);
      var colour = line.slice(0, 7);
      // Only what changed, and the text node in place: the browser keeps its layout objects.
      if (item.words !== words) item.text.data = item.words = words;
      if (item.colour !== colour) item.element.style.color = item.colour = colour;
    }
  });
}());
