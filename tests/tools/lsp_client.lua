-- A scripted session of neovim's own language-server client with yarnkit
-- lsp: open a game whose source has an error, wait for the diagnostics, ask
-- the definition of a room named in an entry. The result is written to
-- $LSP_RESULT; neovim ends with status 0 when every step did what it should.
local yarnkit = os.getenv('YARNKIT')
local game = os.getenv('GAME_DIR')
local result = io.open(os.getenv('LSP_RESULT'), 'w')
local function finish(ok, message)
  result:write(message .. '\n')
  result:close()
  vim.cmd(ok and 'qall!' or 'cquit 1')
end

vim.cmd('edit ' .. game .. '/main.yarn')
local buffer = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({ name = 'yarnkit', cmd = { yarnkit, 'lsp' }, root_dir = game })
if not client then return finish(false, 'the client did not start') end
vim.lsp.buf_attach_client(buffer, client)

-- The diagnostics of the error on line 5.
local arrived = vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 50)
if not arrived then return finish(false, 'no diagnostics arrived') end
local d = vim.diagnostic.get(buffer)[1]
result:write(string.format('diagnostic %d:%d %s\n', d.lnum, d.col, d.message))

-- The definition of "hall" in "in_room hall" on line 5 (from 0: line 4).
local line = vim.api.nvim_buf_get_lines(buffer, 4, 5, false)[1]
local column = line:find('hall', 1, true) - 1
local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/definition', {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
  position = { line = 4, character = column },
}, 10000)
if not answers then return finish(false, 'no answer to the definition request') end
for _, answer in pairs(answers) do
  for _, location in ipairs(answer.result or {}) do
    result:write(string.format('definition %s:%d:%d\n', vim.fn.fnamemodify(vim.uri_to_fname(location.uri), ':t'),
      location.range.start.line, location.range.start.character))
  end
end
vim.lsp.stop_client(client)
finish(true, 'done')
