// Reads pixels straight from an Xvfb screen kept as an XWD file (Xvfb -fbdir): what the X server
// holds is what a user would see, whatever the program says about its own painting.
import { openSync, readSync, closeSync } from 'node:fs';

export class Framebuffer {
  constructor(file) {
    this.fd = openSync(file, 'r');
    const header = Buffer.alloc(100);
    readSync(this.fd, header, 0, 100, 0);
    const field = (i) => header.readUInt32BE(i * 4);
    this.width = field(4);
    this.height = field(5);
    this.bytesPerPixel = field(11) / 8;
    this.bytesPerLine = field(12);
    this.pixels = field(0) + field(19) * 12;
    this.one = Buffer.alloc(4);
  }

  /** The pixel at (x, y) as 0xRRGGBB. */
  at(x, y) {
    readSync(this.fd, this.one, 0, this.bytesPerPixel, this.pixels + y * this.bytesPerLine + x * this.bytesPerPixel);
    return (this.one[2] << 16) | (this.one[1] << 8) | this.one[0];
  }

  /** One row of pixels as the X server keeps them, to compare with another read. */
  line(y) {
    const line = Buffer.alloc(this.bytesPerLine);
    readSync(this.fd, line, 0, this.bytesPerLine, this.pixels + y * this.bytesPerLine);
    return line;
  }

  /** One row of pixels as 0xRRGGBB values. */
  row(y) {
    const line = this.line(y);
    const out = new Array(this.width);
    for (let x = 0; x < this.width; x++) {
      const i = x * this.bytesPerPixel;
      out[x] = (line[i + 2] << 16) | (line[i + 1] << 8) | line[i];
    }
    return out;
  }

  close() {
    closeSync(this.fd);
  }
}
