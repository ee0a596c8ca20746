// The text of the demo's frame (its readouts) as page text, in the colours it is drawn in: large
// enough to read on a phone, where the canvas's glyphs are a few pixels tall, and there for
// screen readers on every screen. The kit hands over the lines of the last frame shown a few
// times a second ("#rrggbb text" each); the page shows them as they are, never formatting a
// number itself. The list is not a live region: a screen reader reads it when asked, rather
// than a dozen times a second.
(function () {
  'use strict';
  var list = document.getElementById('readouts-list');

  shipdrift.on('frame-text', function (text) {
    var lines = text.split('\n');
    lines.pop();  // each line ends with a newline
    while (list.children.length > lines.length) list.removeChild(list.lastChild);
    lines.forEach(function (line, index) {
      var item = list.children[index] || list.appendChild(document.createElement('li'));
      var colour = line.slice(0, 7);
      var words = line.slice(8);
      // The item's one text node changed in place: the browser keeps its layout objects.
      var text = item.firstChild || item.appendChild(document.createTextNode(''));
      if (text.data !== words) text.data = words;
      if (item.dataset.colour !== colour) {
        item.dataset.colour = colour;
        item.style.color = colour;
      }
    });
  });
}());
