// The page's zip reader under Node (it needs only what browsers and Node
// share: Blob, DecompressionStream, Response): damaged and hostile archives,
// made by changing a good one at random, are refused with a reason of the
// reader's own or read within its limits, never anything else.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import zlib from 'node:zlib';

const source = process.env.YARN_SOURCE || path.resolve(import.meta.dirname, '..', '..');
const reader = fs.readFileSync(path.join(source, 'src', 'frontends', 'web', 'page', 'yarnspin-zip.js'), 'utf8');
const YarnZip = vm.runInNewContext(`${reader}\nYarnZip`, {
  Blob, DecompressionStream, Response, TextDecoder, DataView, Uint8Array, Error, JSON, Math,
});

// A zip of [name, bytes, deflated] entries, as the format lays them out.
function makeZip(entries) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const [name, data, deflated] of entries) {
    const nameBytes = Buffer.from(name, 'utf8');
    const packed = deflated ? zlib.deflateRawSync(data) : Buffer.from(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(deflated ? 8 : 0, 8);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(deflated ? 8 : 0, 10);
    central.writeUInt32LE(packed.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, packed);
    centrals.push(central, nameBytes);
    offset += 30 + nameBytes.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// The files read, as arrays of this realm.
const read = async (bytes) => Array.from(await YarnZip.read(Uint8Array.from(bytes).buffer), ([name, data]) =>
  [name, Buffer.from(data)]);
// Every reason the reader gives.
const kReasons = new RegExp(`^(${[
  'not a zip archive', 'damaged zip archive', 'more than \\d+ files',
  'the archive\'s entry .* (holds a control character|is an absolute path|leads out of its folder \\(\\.\\.\\))',
  '.+ is too large \\(more than 16 MB\\)', 'the files are too large together', '.+: damaged in the archive',
  '.+: a kind of compression this page cannot read'].join('|')})`);

test('an archive\'s names: folders dropped, unsafe names refused', async () => {
  const data = Buffer.from('YRN');
  assert.deepEqual((await read(makeZip([['game/YRN01A.DAT', data, true], ['game/', Buffer.alloc(0), false]])))
    .map(([name]) => name), ['YRN01A.DAT']);
  for (const name of ['game/..', '../YRN01A.DAT', '/YRN01A.DAT', 'C:/YRN01A.DAT', 'a\\b.PAK', 'R\x01.PAK', 'R\x7f.PAK'])
    await assert.rejects(read(makeZip([[name, data, false]])), (e) => kReasons.test(e.message), JSON.stringify(name));
});

test('sizes are counted as the bytes come out, whatever the archive says', async () => {
  // A small archive that unpacks to 40 MB: refused before it is all unpacked.
  const bomb = makeZip([['R001.PAK', Buffer.alloc(40 * 1024 * 1024), true]]);
  assert.ok(bomb.length < 100 * 1024);
  bomb.writeUInt32LE(10, bomb.length - 22 - 46 + 24);  // its stated size, a lie
  await assert.rejects(read(bomb), (e) => /R001\.PAK is too large \(more than 16 MB\)/.test(e.message));
});

test('damaged archives, made at random from a good one, are refused with a reason or read within limits',
     async () => {
  const good = makeZip([['YRN01A.DAT', Buffer.from('"A GAME"\r\n1,2,3\r\n'.repeat(50)), false],
                        ['R001.PAK', Buffer.alloc(3000, 7), true], ['pics/S000.PAK', Buffer.alloc(900, 1), true]]);
  assert.equal((await read(good)).length, 3);
  let seed = 12345;
  const random = (n) => {  // mulberry32
    seed = (seed + 0x6d2b79f5) >>> 0;
    let t = Math.imul(seed ^ (seed >>> 15), seed | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) % n;
  };
  let refused = 0;
  for (let round = 0; round < 600; ++round) {
    let bytes = Buffer.from(good);
    const changes = 1 + random(4);
    for (let c = 0; c < changes; ++c) {
      const kind = random(4);
      if (kind === 0) bytes[random(bytes.length)] = random(256);
      else if (kind === 1 && random(4) === 0) bytes = bytes.subarray(0, random(bytes.length));
      else if (kind === 2 && bytes.length > 4) bytes.writeUInt32LE(random(2 ** 32), random(bytes.length - 3));
      else if (bytes.length > 2) bytes.writeUInt16LE(random(65536), random(bytes.length - 1));
    }
    try {
      const files = await read(bytes);
      let total = 0;
      for (const [name, data] of files) {
        assert.ok(name && !/[\x00-\x1f\x7f/\\]/.test(name) && name !== '..' && name !== '.', JSON.stringify(name));
        assert.ok(data.length <= 16 * 1024 * 1024);
        total += data.length;
      }
      assert.ok(total <= 64 * 1024 * 1024);
    } catch (error) {
      if (error instanceof assert.AssertionError) throw error;
      assert.match(String(error && error.message), kReasons, `round ${round}: ${error && error.stack}`);
      ++refused;
    }
  }
  assert.ok(refused > 100 && refused < 600, `${refused} of 600 refused`);
});
