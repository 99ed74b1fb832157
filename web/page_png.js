// The page's screenshots as the commands write theirs (frontend/io/png.cpp):
// an 8-bit paletted PNG of the picture's palette indexes, row by row with
// no filter, and its palette as PLTE, the compressed rows in IDAT chunks of
// 8192 bytes as libpng cuts them. The rows are compressed by the browser's
// own zlib (CompressionStream); a browser without one stores them as they
// are, which any decoder reads the same.

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const IDAT_BYTES = 8192;
const COLOUR_TYPE_PALETTE = 3;

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A chunk: its length, its type and data, and their CRC.
function chunk(type, data) {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  out.set([...type].map(c => c.charCodeAt(0)), 4);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

// zlib's format with stored blocks only: what a browser without
// CompressionStream writes.
function stored(bytes) {
  const BLOCK = 65535;
  const blocks = Math.max(1, Math.ceil(bytes.length / BLOCK));
  const out = new Uint8Array(2 + bytes.length + 5 * blocks + 4);
  out.set([0x78, 0x01]);
  let at = 2;
  for (let i = 0; i < blocks; i++) {
    const piece = bytes.subarray(i * BLOCK, (i + 1) * BLOCK);
    out.set([i === blocks - 1 ? 1 : 0, piece.length & 0xff, piece.length >> 8, ~piece.length & 0xff, (~piece.length >> 8) & 0xff], at);
    out.set(piece, at + 5);
    at += 5 + piece.length;
  }
  let a = 1, b = 0;
  for (const byte of bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  new DataView(out.buffer).setUint32(at, ((b << 16) | a) >>> 0);
  return out;
}

async function compressed(bytes) {
  if (typeof CompressionStream !== 'function') return stored(bytes);
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// `pixels`: width x height palette indexes, row-major; `palette`: red,
// green, blue for each entry. Gives the PNG file as a Blob.
export async function encodePng(width, height, pixels, palette) {
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([8, COLOUR_TYPE_PALETTE, 0, 0, 0], 8);  // bit depth, colour type, compression, filter, interlace
  const rows = new Uint8Array(height * (width + 1));
  for (let y = 0; y < height; y++) rows.set(pixels.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  const data = await compressed(rows);
  const parts = [new Uint8Array(SIGNATURE), chunk('IHDR', header), chunk('PLTE', palette)];
  for (let at = 0; at < data.length; at += IDAT_BYTES) parts.push(chunk('IDAT', data.subarray(at, at + IDAT_BYTES)));
  parts.push(chunk('IEND', new Uint8Array(0)));
  return new Blob(parts, { type: 'image/png' });
}
