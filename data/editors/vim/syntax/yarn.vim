" Vim syntax file for the Yarn adventure language (yarnkit compile).
" Installed with yarnspin in share/vim/vimfiles; the file type is set for
" *.yarn by ftdetect/yarn.vim.
if exists("b:current_syntax")
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

" Names are letters, digits, _ and $ (the command's $noun, $noun2, $with).
syntax iskeyword @,48-57,_,$

" A test block of yarnkit test: a line "test NAME" in the first column and
" the indented lines below it.
syntax region yarnTestBlock matchgroup=yarnTestHead start=/^test\>.*$/ end=/^\ze\S/ contains=yarnTestCommand,yarnTestAbsent,yarnTestComment
syntax match yarnTestCommand /^\s\+>.*$/ contained
syntax match yarnTestAbsent /^\s\+!.*$/ contained
syntax match yarnTestComment /^\s\+#.*$/ contained

" A # at the start of a word begins a comment.
syntax match yarnComment /\%(^\|[ \t:;(),|+=]\)\@<=#.*$/ contains=@Spell
syntax region yarnString start=/"/ skip=/""/ end=/"/ oneline contains=yarnQuote
syntax match yarnQuote /""/ contained

" Statements begin in the first column.
syntax match yarnStatement /^\%(game\|version\|carry_limit\|start\|treasure\|header14\|header15\|header17\|last\|verb\|noun\|prep\|adverb\|substitute\|message\|room\|item\|flag\|var\|overlay\|spare\|raw\|exact\|include\)\>/
syntax match yarnEntry /^\%(on\|auto\|also\)\>/
syntax match yarnFixedNumber /\s\zs\d\+\ze:/
syntax match yarnNumber /\<-\?\d\+\%(\.\d\+\)\?\>/
syntax match yarnCommandWord /\$\%(noun2\|noun\|with\)\>/
syntax match yarnOperator /[()|,+=]/

syntax keyword yarnClause if do desc picture at light flags partp qualifier code chr say kit group nothing
syntax keyword yarnControl and or xor not not_all not_off open close defer partial_words exact_words
syntax keyword yarnCondition true0 carried here present in_room room_text true6 true7 flag not_flag any_at true11 true12
syntax keyword yarnCondition exists nowhere counter_le counter_gt vars_eq vars_gt counter_eq var_eq var_ge var_zero item_in_var_room
syntax keyword yarnCondition true24 true25 item_at true27 word_is item_noun_is item_flags control
syntax keyword yarnAction take drop goto replace_command dark_on dark_off set_flag remove clear_flag die put_in_room game_over
syntax keyword yarnAction set_var_word multiply inventory set_flag0 clear_flag0 continuation_off clear_screen save_game
syntax keyword yarnAction swap_locations continuation_on carry put_with look decrement_counter print_counter set_counter
syntax keyword yarnAction get_location swap_counter add_counter subtract_counter print_noun print_name print_item_noun
syntax keyword yarnAction nothing87 pause show_room_picture show_scene divide cancel_request pause_var get_room_cell set_room_cell
syntax keyword yarnAction nothing96 swap_vars copy_var set_var add_var subtract_var print_var abs_var negate_var and_vars
syntax keyword yarnAction or_vars xor_vars random clear_var special restart_scan loop_start loop_end forget_loop break_loop
syntax keyword yarnAction keep_scanning mark_understood mark_done set_addressee nothing120 restore_command print_name_article
syntax keyword yarnAction add_vars forget_loops copy_flag get_indirect set_indirect
syntax keyword yarnDirection north south east west up down
syntax keyword yarnConstant carried nowhere any none

highlight default link yarnComment Comment
highlight default link yarnTestComment Comment
highlight default link yarnString String
highlight default link yarnQuote SpecialChar
highlight default link yarnStatement Statement
highlight default link yarnEntry Keyword
highlight default link yarnTestHead PreProc
highlight default link yarnTestCommand Special
highlight default link yarnTestAbsent Underlined
highlight default link yarnTestBlock String
highlight default link yarnFixedNumber Number
highlight default link yarnNumber Number
highlight default link yarnCommandWord Identifier
highlight default link yarnOperator Operator
highlight default link yarnClause Keyword
highlight default link yarnControl Conditional
highlight default link yarnCondition Function
highlight default link yarnAction Function
highlight default link yarnDirection Type
highlight default link yarnConstant Constant

let b:current_syntax = "yarn"

let &cpo = s:cpo_save
unlet s:cpo_save
