// Checks across the whole source once it is compiled: a game the interpreter
// cannot start, entries that can never run, words the player can never reach.
#include <algorithm>
#include <map>

#include "engine/encoding.h"
#include "engine/opcode_table.h"
#include "parser/meta_commands.h"
#include "yarnkit/compiler_impl.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit::compiler_detail {

namespace {

bool HasEffect(const Entry& e, yarn::OpcodeEffect effect) {
  return std::any_of(e.actions.begin(), e.actions.end(), [&](const Action& a) {
    const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
    return info != nullptr && info->Has(effect);
  });
}

// Continuation entries run after an entry that switches continuation on.
bool StartsContinuation(const Entry& e) {
  return HasEffect(e, yarn::kStartsContinuation);
}

// An entry that answers every command of its verb (and noun): no qualifiers,
// no conditions, and nothing that lets the scan go on after it.
bool AnswersEverything(const Entry& e) {
  return e.verb != 0 && e.qualifiers.empty() && e.conditions.empty() && !HasEffect(e, yarn::kScanGoesOn);
}

// An entry that moves the player and describes nothing after the move: the
// player arrives without seeing the new room. An entry that switches
// continuation on may leave the look to the entries after it.
bool MovesWithoutLook(const Entry& e) {
  bool moved = false;
  for (const Action& a : e.actions) {
    const yarn::OpcodeInfo* info = yarn::FindOpcode(a.opcode);
    if (info == nullptr) continue;
    if (info->Has(yarn::kMovesPlayer)) moved = true;
    if (info->Has(yarn::kDescribesRoom) || info->Has(yarn::kStartsContinuation)) moved = false;
  }
  return moved;
}

bool HasParticiple(const Entry& e) {
  return std::any_of(e.qualifiers.begin(), e.qualifiers.end(), [](const Qualifier& q) {
    return yarn::DecodeQualifier(q.element).kind == yarn::QualifierKind::Participle;
  });
}

}  // namespace

void Compiler::CheckGame() {
  auto check = [&](const std::string& message) {
    if (exact_)
      errors_.push_back({files_.front(), firstToken_.line, firstToken_.column, message, true});
    else
      Error(firstToken_, message);
  };
  if (!anyEntry_)
    check(
        "the game has no action entries: the interpreter needs at least one (write an on entry for a "
        "command)");
  if (world_.db.header.MaxMessage < 0)
    check("the game has no messages: the prompt begins with message 0 (write message 0: you \"YOU\")");
  else if (!exact_ && std::none_of(messages_.things.begin(), messages_.things.end(),
                                   [](const Named& m) { return m.number == 0; }))
    errors_.push_back({files_.front(), firstToken_.line, firstToken_.column,
                       "no message 0: the prompt begins with an empty name (write message 0: you \"YOU\")",
                       true});
}

void Compiler::CheckEntries() {
  // goto marks the picture stale; an automatic entry that looks when it is
  // describes every new room.
  const bool autoLook = std::any_of(entries_.begin(), entries_.end(), [](const EntryRecord& r) {
    return !r.raw && KindOf(r.entry) == EntryKind::Automatic && HasEffect(r.entry, yarn::kDescribesRoom) &&
           std::any_of(r.entry.conditions.begin(), r.entry.conditions.end(), [](const Condition& c) {
             return !c.rawGroup && c.opcode == yarn::COND_FLAG && c.argument == yarn::FLAG_PICTURE_STALE;
           });
  });
  const EntryRecord* firstCommand = nullptr;
  bool continuation = false;  // the entry before may have switched continuation mode on
  std::vector<const EntryRecord*> catchAll;
  for (const EntryRecord& r : entries_) {
    if (r.raw) {
      continuation = true;
      continue;
    }
    const Entry& e = r.entry;
    switch (KindOf(e)) {
      case EntryKind::Continuation:
        if (!continuation)
          Warn(r.at,
               "this also entry never runs: no entry before it switches continuation on (end that entry with "
               "continuation_on or loop_start)");
        break;
      case EntryKind::Automatic:
        if (firstCommand != nullptr && !continuation)
          Warn(r.at, "this auto entry never runs: the automatic pass stops at the first command entry (" +
                         LineOf(firstCommand->at, r.at) + "); move it above that entry");
        break;
      case EntryKind::Command: {
        if (firstCommand == nullptr) firstCommand = &r;
        continuation = false;
        if (!HasParticiple(e)) {
          for (const EntryRecord* c : catchAll) {
            if (c->entry.verb != e.verb || (c->entry.noun != 0 && c->entry.noun != e.noun)) continue;
            Warn(r.at,
                 "this entry is never reached: the entry " + LineOf(c->at, r.at, true) +
                     " (without qualifiers or conditions) answers every such command first; move this one "
                     "above it");
            break;
          }
        }
        if (AnswersEverything(e)) catchAll.push_back(&r);
        break;
      }
    }
    if (MovesWithoutLook(e) && !autoLook)
      Warn(r.at, "this entry moves the player without describing the new room: add look after the goto");
    if (StartsContinuation(e)) continuation = true;
  }
  CheckLoops();
}

void Compiler::CheckLoops() {
  // A loop is the entries after the one whose loop_start begins it, up to
  // the loop_end that sends the scan back to its first one; both stand in one
  // run of entries the scan reads on: a command entry and the verb-0 entries
  // after it, or an automatic entry and the also entries after it. A
  // loop_end finds no loop outside one (the interpreter says so at run
  // time), and a loop with no loop_end runs once, as plain continuation.
  std::vector<const EntryRecord*> open;     // loops begun in entries before this one
  std::vector<const EntryRecord*> pending;  // begun in this entry: they start with the next
  bool inRun = false, commandRun = false;
  auto endRun = [&] {
    open.insert(open.end(), pending.begin(), pending.end());
    for (size_t i = 0; i < open.size(); ++i)
      if (i == 0 || open[i] != open[i - 1])
        Warn(open[i]->at,
             "this entry's loop_start has no loop_end after it: the loop is the entries that follow, and one "
             "of them must end it with loop_end");
    open.clear();
    pending.clear();
  };
  for (const EntryRecord& r : entries_) {
    if (r.raw) {
      // What a raw entry does is not known: the run's loops are left unchecked.
      open.clear();
      pending.clear();
      inRun = false;
      continue;
    }
    const EntryKind kind = KindOf(r.entry);
    const bool continues =
        inRun && (commandRun ? kind != EntryKind::Command : kind == EntryKind::Continuation);
    if (!continues) {
      endRun();
      inRun = kind != EntryKind::Continuation;
      commandRun = kind == EntryKind::Command;
      if (!inRun) continue;  // an also entry no run reaches is warned about as such
    }
    open.insert(open.end(), pending.begin(), pending.end());
    pending.clear();
    for (const Action& a : r.entry.actions) {
      switch (a.opcode) {
        case yarn::OP_LoopStart:
          pending.push_back(&r);
          break;
        case yarn::OP_LoopEnd:
          if (!open.empty())
            open.pop_back();
          else if (!pending.empty())
            Warn(
                r.at,
                "this loop_end ends no loop: the loop_start before it in this entry begins its loop with the "
                "next entry; put loop_end in one of the entries after it");
          else
            Warn(r.at,
                 "this entry's loop_end has no loop_start before it: a loop begins after an entry's "
                 "loop_start "
                 "and ends with loop_end in one of the entries after it");
          break;
        case yarn::OP_ForgetLoop:
          if (!open.empty()) open.pop_back();
          break;
        case yarn::OP_ForgetLoops:
          open.clear();
          pending.clear();
          break;
        default:
          break;
      }
    }
  }
  endRun();
}

void Compiler::CheckWords() {
  // A word in a verb and in a noun entry: the parser takes the first word of
  // a command as the verb and a later one as the noun.
  std::map<std::string, const WordDecl*> verbs;
  for (const WordDecl& d : words_[static_cast<int>(WordList::Verb)])
    for (const std::string& w : WordElements(d.text)) verbs.emplace(w, &d);
  for (const WordDecl& d : words_[static_cast<int>(WordList::Noun)])
    for (const std::string& w : WordElements(d.text))
      if (auto it = verbs.find(w); it != verbs.end() && !w.empty() && w != "*" && w.back() != '#')
        Warn(d.at, "the word " + w + " is also a verb (" + LineOf(it->second->at, d.at) +
                       "): first in a command it is always the verb, later always this noun");
  for (int l = 0; l < 4; ++l) {
    const ListInfo& info = kLists[l];
    std::vector<const WordDecl*> decls;
    for (const WordDecl& d : words_[l]) decls.push_back(&d);
    std::sort(decls.begin(), decls.end(),
              [](const WordDecl* a, const WordDecl* b) { return a->number < b->number; });
    std::map<std::string, const WordDecl*> first;
    for (const WordDecl* d : decls) {
      for (const std::string& w : WordElements(d->text)) {
        // Partial names (RED#) may stand in several entries on purpose.
        if (w.empty() || w == "*" || w.back() == '#') continue;
        auto [it, added] = first.emplace(w, d);
        if (!added && it->second != d)
          Warn(d->at, "the word " + w + " is in " + info.keyword + " " + std::to_string(it->second->number) +
                          " (" + LineOf(it->second->at, d->at) +
                          ") already: the player's word always selects that entry, never this one");
        if (l == static_cast<int>(WordList::Noun) && w == "ANY")
          Warn(d->at,
               "in an entry 'any' stands for any noun, never for the word ANY: name this noun by another of "
               "its words, or by its number (" +
                   std::to_string(d->number) + ")");
        const yarn::MetaCommandInfo* meta = yarn::FindMetaCommand(w);
        if (l == static_cast<int>(WordList::Verb) && meta != nullptr)
          Warn(d->at, "the interpreter takes the line " + w + " for itself (" + std::string(meta->what) +
                          "): the player can never type the verb " + w + " alone");
      }
    }
  }
}

}  // namespace yarnkit::compiler_detail
