// Reads the files of a zip archive in the browser: the central directory for
// the names and places, stored entries as they are and deflated ones through
// the browser's own DecompressionStream. Folders inside the archive are
// dropped; a game's files are looked up by name alone.
'use strict';

const YarnZip = (() => {
  const kEndRecord = 0x06054b50;
  const kCentralEntry = 0x02014b50;
  const kLocalHeader = 0x04034b50;

  function findEndRecord(view) {
    // The end record is at least 22 bytes and may be followed by a comment
    // of up to 65535 bytes.
    const last = view.byteLength - 22;
    for (let at = last; at >= 0 && at >= last - 65535; --at)
      if (view.getUint32(at, true) === kEndRecord) return at;
    throw new Error('not a zip archive');
  }

  async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // [[name, Uint8Array], ...] for every file in the archive.
  async function read(buffer) {
    const view = new DataView(buffer);
    const bytes = new Uint8Array(buffer);
    const end = findEndRecord(view);
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const names = new TextDecoder();
    const files = [];
    for (let i = 0; i < count; ++i) {
      if (view.getUint32(at, true) !== kCentralEntry) throw new Error('damaged zip archive');
      const method = view.getUint16(at + 10, true);
      const packedSize = view.getUint32(at + 20, true);
      const nameLength = view.getUint16(at + 28, true);
      const extraLength = view.getUint16(at + 30, true);
      const commentLength = view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const path = names.decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + nameLength + extraLength + commentLength;
      const name = path.split('/').pop();
      if (!name || path.startsWith('__MACOSX/')) continue;
      if (view.getUint32(local, true) !== kLocalHeader) throw new Error('damaged zip archive');
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      const packed = bytes.slice(start, start + packedSize);
      if (method === 0) files.push([name, packed]);
      else if (method === 8) files.push([name, await inflate(packed)]);
      else throw new Error(`${name}: a kind of compression this page cannot read`);
    }
    return files;
  }

  return { read };
})();
