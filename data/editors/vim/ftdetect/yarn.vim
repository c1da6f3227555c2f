" Yarn adventure sources (yarnkit compile).
autocmd BufRead,BufNewFile *.yarn setfiletype yarn
