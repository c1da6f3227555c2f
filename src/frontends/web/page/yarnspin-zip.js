// Reads the files of a zip archive in the browser: the central directory for
// the names and places, stored entries as they are and deflated ones through
// the browser's own DecompressionStream. Folders inside the archive are
// dropped; a game's files are looked up by name alone.
//
// An archive is refused whole, with the reason, when an entry's name is
// absolute, holds "..", a backslash or a control character, or when a file
// would be larger than 16 MB or all of them together larger than 64 MB
// (the desktop's bound for one file, and room for a game's many pictures).
// Sizes are counted as the bytes come out of the inflater, whatever the
// archive says of them.
'use strict';

const YarnZip = (() => {
  const kEndRecord = 0x06054b50;
  const kCentralEntry = 0x02014b50;
  const kLocalHeader = 0x04034b50;
  const kMaxFile = 16 * 1024 * 1024;
  const kMaxTotal = 64 * 1024 * 1024;
  const kMaxEntries = 4096;
  const kMB = 1024 * 1024;

  function findEndRecord(view) {
    // The end record is at least 22 bytes and may be followed by a comment
    // of up to 65535 bytes.
    const last = view.byteLength - 22;
    for (let at = last; at >= 0 && at >= last - 65535; --at)
      if (view.getUint32(at, true) === kEndRecord) return at;
    throw new Error('not a zip archive');
  }

  // Inflates `bytes`, stopping as soon as more than `limit` bytes come out.
  async function inflate(bytes, limit, name) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        await reader.cancel();
        throw new Error(tooLarge(name, limit));
      }
      chunks.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      out.set(chunk, at);
      at += chunk.length;
    }
    return out;
  }

  function tooLarge(name, limit) {
    return limit === kMaxFile ? `${name} is too large (more than ${kMaxFile / kMB} MB)`
                              : `the files are too large together (more than ${kMaxTotal / kMB} MB)`;
  }

  // Why an entry's path cannot be taken, or null.
  function badPath(path) {
    if (/[\x00-\x1f\x7f]/.test(path)) return 'holds a control character';
    if (path.startsWith('/') || path.includes('\\') || /^[A-Za-z]:/.test(path)) return 'is an absolute path';
    if (path.split('/').includes('..')) return 'leads out of its folder (..)';
    return null;
  }

  // [[name, Uint8Array], ...] for every file in the archive.
  async function read(buffer) {
    const view = new DataView(buffer);
    const bytes = new Uint8Array(buffer);
    const end = findEndRecord(view);
    const count = view.getUint16(end + 10, true);
    if (count > kMaxEntries) throw new Error(`more than ${kMaxEntries} files in the archive`);
    let at = view.getUint32(end + 16, true);
    const names = new TextDecoder();
    const files = [];
    let total = 0;
    const inside = (from, length) => from >= 0 && from + length <= bytes.length;
    for (let i = 0; i < count; ++i) {
      if (!inside(at, 46) || view.getUint32(at, true) !== kCentralEntry) throw new Error('damaged zip archive');
      const method = view.getUint16(at + 10, true);
      const packedSize = view.getUint32(at + 20, true);
      const nameLength = view.getUint16(at + 28, true);
      const extraLength = view.getUint16(at + 30, true);
      const commentLength = view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      if (!inside(at + 46, nameLength)) throw new Error('damaged zip archive');
      const path = names.decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + nameLength + extraLength + commentLength;
      const refused = badPath(path);
      if (refused) throw new Error(`the archive's entry ${JSON.stringify(path)} ${refused}`);
      const name = path.split('/').pop();
      if (!name || name === '.' || path.startsWith('__MACOSX/')) continue;
      if (!inside(local, 30) || view.getUint32(local, true) !== kLocalHeader) throw new Error('damaged zip archive');
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      if (!inside(start, packedSize)) throw new Error('damaged zip archive');
      const packed = bytes.subarray(start, start + packedSize);
      const limit = Math.min(kMaxFile, kMaxTotal - total);
      let data;
      if (method === 0) {
        if (packed.length > limit) throw new Error(tooLarge(name, limit === kMaxFile ? kMaxFile : kMaxTotal));
        data = packed.slice();
      } else if (method === 8) {
        try {
          data = await inflate(packed, limit, name);
        } catch (e) {
          if (e instanceof Error && /too large/.test(e.message)) {
            throw new Error(tooLarge(name, limit === kMaxFile ? kMaxFile : kMaxTotal));
          }
          throw new Error(`${name}: damaged in the archive`);
        }
      } else {
        throw new Error(`${name}: a kind of compression this page cannot read`);
      }
      total += data.length;
      files.push([name, data]);
    }
    return files;
  }

  return { read, kMaxFile, kMaxTotal };
})();
