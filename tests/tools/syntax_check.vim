" Run by yarnkit_syntax_test.sh on a source: the file type and syntax that
" loaded, any error message, and the syntax group at the first place each
" pattern matches, written to $RESULT.
let s:out = ['filetype ' . &filetype . ' syntax ' . get(b:, 'current_syntax', 'none')]
function! s:At(pattern) abort
  let l = search(a:pattern, 'cw')
  if l == 0
    return a:pattern . ' none'
  endif
  return a:pattern . ' ' . synIDattr(synID(l, match(getline(l), a:pattern) + 1, 1), 'name')
endfunction
for s:pattern in ['^#', '^room', '^on', '\<set_flag\>', '\<in_room\>', '"', '^test']
  call add(s:out, s:At(s:pattern))
endfor
call add(s:out, 'errors ' . (empty(v:errmsg) ? 'none' : v:errmsg))
call writefile(s:out, $RESULT)
qall!
