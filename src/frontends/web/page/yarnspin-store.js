// The browser's persistent storage (IndexedDB) for the page: the games the
// player opened from their own files; per game the files the game writes
// (saved games, the printer file), each kept as the same bytes the desktop
// program writes; and per game the record the page resumes from.
'use strict';

const YarnStore = (() => {
  let opened = null;

  function db() {
    if (!opened) {
      opened = new Promise((resolve, reject) => {
        const request = indexedDB.open('yarnspin', 2);
        request.onupgradeneeded = (event) => {
          const d = request.result;
          if (event.oldVersion < 1) {
            d.createObjectStore('games', { keyPath: 'id' });
            d.createObjectStore('files', { keyPath: 'key' }).createIndex('game', 'game');
          }
          if (event.oldVersion < 2) d.createObjectStore('resume', { keyPath: 'game' });
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    }
    return opened;
  }

  async function run(storeNames, mode, work) {
    const d = await db();
    return new Promise((resolve, reject) => {
      const transaction = d.transaction(storeNames, mode);
      const stores = [].concat(storeNames).map((name) => transaction.objectStore(name));
      const request = work(...stores);
      transaction.oncomplete = () => resolve(request ? request.result : undefined);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
  }

  return {
    // A game opened from the player's files: { id, title, files: [[name, bytes]] }.
    putGame: (game) => run('games', 'readwrite', (s) => s.put(game)),
    getGame: (id) => run('games', 'readonly', (s) => s.get(id)),
    // The games kept, without their files: [{ id, title, size }].
    listGames: async () => {
      const found = [];
      await run('games', 'readonly', (s) => {
        const cursor = s.openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) return;
          const { id, title, files } = at.value;
          found.push({ id, title, size: files.reduce((sum, [, bytes]) => sum + bytes.length, 0) });
          at.continue();
        };
        return null;
      });
      return found;
    },
    // Removes a game and everything kept for it.
    deleteGame: (id) => run(['games', 'files', 'resume'], 'readwrite', (games, files, resume) => {
      games.delete(id);
      resume.delete(id);
      files.index('game').openKeyCursor(IDBKeyRange.only(id)).onsuccess = (event) => {
        const at = event.target.result;
        if (!at) return;
        files.delete(at.primaryKey);
        at.continue();
      };
      return null;
    }),
    // The files a game wrote: [{ key, game, name, data, saved }].
    putFile: (game, name, data) =>
      run('files', 'readwrite', (s) => s.put({ key: `${game}/${name}`, game, name, data, saved: Date.now() })),
    deleteFile: (game, name) => run('files', 'readwrite', (s) => s.delete(`${game}/${name}`)),
    gameFiles: (game) => run('files', 'readonly', (s) => s.index('game').getAll(game)),
    // Where a game was left: { game, ... } as the page keeps it.
    putResume: (record) => run('resume', 'readwrite', (s) => s.put(record)),
    getResume: (game) => run('resume', 'readonly', (s) => s.get(game)),
    deleteResume: (game) => run('resume', 'readwrite', (s) => s.delete(game)),
  };
})();
