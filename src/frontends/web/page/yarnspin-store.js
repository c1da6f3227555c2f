// The browser's persistent storage (IndexedDB) for the page: the games the
// player opened from their own files, and per game the files the game
// writes (saved games, the printer file), each kept as the same bytes the
// desktop program writes.
'use strict';

const YarnStore = (() => {
  let opened = null;

  function db() {
    if (!opened) {
      opened = new Promise((resolve, reject) => {
        const request = indexedDB.open('yarnspin', 1);
        request.onupgradeneeded = () => {
          const d = request.result;
          d.createObjectStore('games', { keyPath: 'id' });
          d.createObjectStore('files', { keyPath: 'key' }).createIndex('game', 'game');
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    }
    return opened;
  }

  async function run(storeName, mode, work) {
    const d = await db();
    return new Promise((resolve, reject) => {
      const transaction = d.transaction(storeName, mode);
      const request = work(transaction.objectStore(storeName));
      transaction.oncomplete = () => resolve(request ? request.result : undefined);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
  }

  return {
    // A game opened from the player's files: { id, title, files: [[name, bytes]] }.
    putGame: (game) => run('games', 'readwrite', (s) => s.put(game)),
    getGame: (id) => run('games', 'readonly', (s) => s.get(id)),
    // The files a game wrote: [{ key, game, name, data, saved }].
    putFile: (game, name, data) =>
      run('files', 'readwrite', (s) => s.put({ key: `${game}/${name}`, game, name, data, saved: Date.now() })),
    deleteFile: (game, name) => run('files', 'readwrite', (s) => s.delete(`${game}/${name}`)),
    gameFiles: (game) => run('files', 'readonly', (s) => s.index('game').getAll(game)),
  };
})();
