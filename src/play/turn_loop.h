#pragma once
namespace yarn {
struct Interpreter;

// Play begins after every load: clears the screen, runs the opening
// automatic pass (unless debug mode skips it) and then turns for ever; only a
// transfer (play again, end, fatal error) leaves it.
[[noreturn]] void BeginPlay(Interpreter& in);
// One turn: prompt, read, pre-process, analyse, command pass, automatic pass.
// With a further command pending on the line, runs it without a prompt.
void CommandPrompt(Interpreter& in);
// ActionScan with the command's verb set to 0, then the verb put back.
void AutomaticPass(Interpreter& in);
}  // namespace yarn
