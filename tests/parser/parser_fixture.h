#pragma once
// One small vocabulary for the parser tests, and helpers that drive a typed
// line through pre-processing and analysis the way the turn loop does. The
// printer echo is on, so the printer holds everything written through
// PrintMessage.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/interpreter.h"
#include "parser/parser.h"
#include "support/scripted_platform.h"
#include "text/input.h"
#include "world/words.h"

namespace yarn::test {

// Noun numbers of the fixture.
enum : int16_t { LAMP = 1, BOOK, BALL, BOX, TROLL, SWORD, AXE, DOOR, KEY, NORTH, BOMB, CAR, STONE, APPLE };
// Items that carry the partial name RED, and the room the player is in.
enum : int { ITEM_BOMB = 0, ITEM_CAR = 1, ITEM_LAMP = 2, ITEM_APPLE = 3 };
inline constexpr int16_t kHere = 1;
inline constexpr int16_t kElsewhere = 5;

struct ParserRig : Rig {
  explicit ParserRig(int columns = 80) : Rig(columns) {
    AdventureDatabase& db = in->world.db;
    SetList(db.VerbWords, db.header.MaxVerb,
            {",", ",TAKE,GET,", ",PUT,", ",LOOK,", ",ATTACK,", ",GO,", ",OPEN,*,", ",DROP,", ",LIGHT,",
             ",BOX,PUNCH,"});
    SetList(db.NounWords, db.header.MaxNoun,
            {",NOTHING,", ",LAMP,", ",BOOK,", ",BALL,", ",BOX,", ",TROLL,", ",SWORD,", ",AXE,", ",DOOR,",
             ",KEY,", ",NORTH,", ",BOMB,RED#,", ",CAR,RED#,", ",STONE,HIM,AT,", ",APPLE,RED#,"});
    SetList(db.PrepositionWords, db.header.MaxPreposition,
            {",", ",ON,", ",WITH,USING,", ",AMONG,", ",OFF,", ",IN,INTO,", ",AT,"});
    SetList(db.AdverbWords, db.header.MaxAdverb, {",", ",QUICKLY,", ",AGAIN,ONCE,"});
    db.header.MaxItem = 3;
    const char* names[] = {"a red bomb", "*a red car", "a brass lamp", "a red apple"};
    const int16_t nouns[] = {BOMB, CAR, LAMP, APPLE};
    for (size_t i = 0; i < 4; ++i) {
      db.ItemName[i] = names[i];
      db.ItemNoun[i] = nouns[i];
      in->world.state.ItemLocation[i] = kElsewhere;
    }
    in->Var(VAR_ROOM) = kHere;
    // Short enough not to be wrapped on the screen, which the printer would echo.
    in->TooManyElementsText = "Too many elements.";
    in->PrinterEcho = true;
  }

  template <size_t N>
  static void SetList(std::array<std::string, N>& list, int16_t& last, std::vector<std::string> entries) {
    for (size_t i = 0; i < entries.size(); ++i) list[i] = entries[i];
    last = static_cast<int16_t>(entries.size() - 1);
  }

  void SetSubstitutions(const std::vector<std::string>& entries) {
    SetList(in->world.db.SubstitutionList, in->world.db.header.MaxSubstitution, entries);
  }

  // Puts a typed line into CommandLine as the turn loop does.
  void Type(std::string_view typed) {
    in->MessageOut = typed;
    UpperCaseMessage(in->MessageOut);
    in->parser.CommandLine = in->MessageOut;
    in->parser.CommandRejected = false;
  }

  // The prepared line with its blanks shown as "_".
  std::string Prepared(std::string_view typed) {
    Type(typed);
    PrepareCommandLine(*in);
    std::string line = in->parser.CommandLine;
    for (char& c : line)
      if (c == ' ') c = '_';
    return line;
  }

  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (int r = 0; r <= in->parser.LastWord; ++r) words.emplace_back(WordText(in->parser, r));
    return words;
  }

  // The record in words: the fields that are not 0, named by the first
  // synonym of their entries; a rejected command is marked.
  std::string Describe() {
    const AnalysedCommand& c = in->parser.command;
    const AdventureDatabase& db = in->world.db;
    std::string text;
    auto field = [&](const char* name, int16_t value, const auto& list) {
      if (value == 0) return;
      if (!text.empty()) text += ' ';
      text += name;
      text += '=';
      text += FirstSynonym(list[static_cast<size_t>(value)]);
    };
    field("Adverb", c.Adverb, db.AdverbWords);
    field("Verb", c.Verb, db.VerbWords);
    field("Prep", c.Prep, db.PrepositionWords);
    field("Noun", c.Noun, db.NounWords);
    field("Partp", c.Partp, db.PrepositionWords);
    field("Noun2", c.Noun2, db.NounWords);
    const int16_t withsz = in->Var(VAR_WITH_COUNT);
    for (int i = 1; i <= withsz; ++i) {
      text += i == 1 ? " With=" : ",";
      text += FirstSynonym(db.NounWords[static_cast<size_t>(c.Withlist[static_cast<size_t>(i)])]);
    }
    if (in->parser.CommandRejected) text = "rejected: " + text;
    return text;
  }

  // Runs one typed line: pre-processing once, then every command of the line
  // until one is rejected, as the turn loop does. Returns the commands
  // analysed, separated by " | "; a line refused by pre-processing gives
  // "refused".
  std::string RunLine(std::string_view typed) {
    ParserState& p = in->parser;
    Type(typed);
    PreprocessCommand(*in);
    if (p.CommandRejected) return "refused";
    std::string commands;
    do {
      if (p.PendingCommandStart != 0) DropLeadingWords(p, p.PendingCommandStart);
      p.PendingCommandStart = 0;
      AnalyseCommand(*in);
      if (!commands.empty()) commands += " | ";
      commands += Describe();
    } while (!p.CommandRejected && p.PendingCommandStart != 0);
    p.PendingCommandStart = 0;
    return commands;
  }

  // What was written through PrintMessage since the last call, without the
  // blank that ends every message before a line end or at the end.
  std::string Output() {
    std::string text;
    for (char c : printer.text) {
      if (c == '\n' && !text.empty() && text.back() == ' ') text.pop_back();
      text += c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    printer.text.clear();
    return text;
  }
};

}  // namespace yarn::test
