// What a page shows, from its screenshots.

// How many pixels of each colour (0xRRGGBB) the screenshot of `clip` (CSS pixels) holds.
export async function coloursIn(page, clip, screenshotOptions = {}) {
  const shot = await page.screenshot({ encoding: 'base64', clip, ...screenshotOptions });
  return page.evaluate(async (data) => {
    // Decoded from its bytes rather than loaded from a data: address, which the page's
    // Content-Security-Policy refuses.
    const bytes = Uint8Array.from(atob(data), (character) => character.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = {};
    for (let at = 0; at < pixels.length; at += 4) {
      const colour = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
      counts[colour] = (counts[colour] ?? 0) + 1;
    }
    return counts;
  }, shot);
}

// Of the screenshot of `clip` (CSS pixels): the pixels that are not white, and of them those of a
// colour between the pure ones (black, blue, red: every channel 0 or 255).
export async function shadesIn(page, clip) {
  let between = 0;
  let ink = 0;
  for (const [colour, count] of Object.entries(await coloursIn(page, clip, { captureBeyondViewport: false }))) {
    const channels = [Number(colour) >> 16, (Number(colour) >> 8) & 0xff, Number(colour) & 0xff];
    if (channels.every((value) => value === 255)) continue;
    ink += count;
    if (!channels.every((value) => value === 0 || value === 255)) between += count;
  }
  return { between, ink };
}

// Of the canvas as shown, within the window and inside its edge: how many pixels are white, of
// how many. The app's frame is white but for its ships, lines and readouts.
export const canvasBox = (page) => page.evaluate(() => {
  const { left, top, width, height } = document.getElementById('canvas').getBoundingClientRect();
  return { x: left + 1, y: top + 1, width: Math.min(width, innerWidth - left) - 2, height: Math.min(height, innerHeight - top) - 2 };
});

export async function canvasWhite(page) {
  const colours = Object.entries(await coloursIn(page, await canvasBox(page)));
  return {
    all: colours.reduce((sum, [, count]) => sum + count, 0),
    white: colours.find(([colour]) => Number(colour) === 0xffffff)?.[1] ?? 0,
  };
}
