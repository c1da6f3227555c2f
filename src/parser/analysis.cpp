// Sentence analysis: the classified words of one command become the
// AnalysedCommand (verb, first noun with its preposition, participle with the
// second noun, adverb, with-list). Analysis also finds where the next command
// of the line begins and gives the parser's replies to words that fit
// nowhere. The record is never cleared between commands, which is what
// pronouns and repetition words rest on.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/interpreter.h"
#include "parser/parser.h"
#include "text/output.h"
#include "util/int16.h"
#include "world/words.h"

namespace yarn {

namespace {

bool IsWithListParticiple(int16_t partp) {
  return partp == 2 || partp == 3;
}

// A verb whose entry holds "*" takes a second object without a preposition.
bool TakesSecondObject(const World& world, int16_t verb) {
  return world.ValidVerb(verb) &&
         world.db.VerbWords[static_cast<size_t>(verb)].find('*') != std::string::npos;
}

void Reply(Interpreter& in, std::string_view before, std::string_view word, std::string_view after) {
  std::string& text = in.MessageOut;
  text.assign(before);
  text.append(word);
  text.append(after);
  PrintMessage(in);
  EndLine(in);
  in.parser.CommandRejected = true;
}

// Written at most once in a command, and never after another reply of it.
void TooManyElements(Interpreter& in) {
  if (in.parser.CommandRejected) return;
  Print(in, in.TooManyElementsText);
  in.parser.CommandRejected = true;
}

// A second noun without a participle: the current command ends here, and the
// next one is the same sentence without the word in front of this noun (in
// the usual sentence the first noun). Rows 0..r-2 move up by one, so that
// dropping row 0 leaves them followed by row r.
void SplitAtSecondNoun(ParserState& parser, int r) {
  for (int i = r - 1; i >= 1; --i)
    parser.WordTable[static_cast<size_t>(i)] = parser.WordTable[static_cast<size_t>(i - 1)];
  parser.PendingCommandStart = 1;
}

void AddNoun(Interpreter& in, int r, int16_t noun) {
  AnalysedCommand& cmd = in.parser.command;
  if (cmd.Noun == 0) {
    cmd.Noun = noun;
    return;
  }
  if (cmd.Partp == 0 && TakesSecondObject(in.world, cmd.Verb)) cmd.Partp = 2;
  if (cmd.Partp == 0) {
    SplitAtSecondNoun(in.parser, r);
    return;
  }
  if (cmd.Noun2 == 0) {
    cmd.Noun2 = noun;
    if (!IsWithListParticiple(cmd.Partp)) return;
  }
  if (IsWithListParticiple(cmd.Partp)) {
    int16_t& withsz = in.Var(VAR_WITH_COUNT);
    if (withsz < 0 || withsz >= kWithlistCapacity) {
      TooManyElements(in);
      return;
    }
    ++withsz;
    cmd.Withlist[static_cast<size_t>(withsz)] = noun;
    return;
  }
  Reply(in, "I don't know what to do with ", WordText(in.parser, r), "");
}

void AddPreposition(Interpreter& in, int16_t preposition) {
  AnalysedCommand& cmd = in.parser.command;
  if (cmd.Noun == 0) {
    if (cmd.Prep == 0) {
      cmd.Prep = preposition;
    } else {
      TooManyElements(in);
    }
    return;
  }
  if (cmd.Partp == 0 && cmd.Noun2 == 0) {
    cmd.Partp = preposition;
    return;
  }
  // Prepositions among the nouns of a with-list are ignored.
  if (!IsWithListParticiple(cmd.Partp)) TooManyElements(in);
}

void AppendField(std::string& text, std::string_view name, int16_t value) {
  text.append(name);
  AppendNumberText(text, value);
  text.push_back(' ');
}

// The debug display: the record on one screen line (not echoed to the
// printer), then the with-list by its nouns' first synonyms.
void ShowAnalysis(Interpreter& in) {
  if (in.settings.DebugLevel == 0) return;
  const AnalysedCommand& cmd = in.parser.command;
  const int16_t withsz = in.Var(VAR_WITH_COUNT);
  // MessageOut serves as the scratch line; it holds nothing to print now.
  std::string& text = in.MessageOut;
  text.clear();
  AppendField(text, "Verb:", cmd.Verb);
  AppendField(text, "Noun:", cmd.Noun);
  AppendField(text, "Prep:", cmd.Prep);
  AppendField(text, "Partp:", cmd.Partp);
  AppendField(text, "Noun2:", cmd.Noun2);
  AppendField(text, "Adverb:", cmd.Adverb);
  AppendField(text, "Withsz:", withsz);
  WriteScreenLine(in, text);
  if (withsz == 0) return;

  Print(in, "Withlist:");
  const int last = std::min<int>(withsz, kWithlistCapacity);
  for (int i = 1; i <= last; ++i) {
    const int16_t noun = cmd.Withlist[static_cast<size_t>(i)];
    // The actions may have put any number into the record; one outside the
    // noun list is shown as a number.
    if (in.world.ValidNoun(noun)) {
      in.MessageOut.assign(FirstSynonym(in.world.db.NounWords[static_cast<size_t>(noun)]));
    } else {
      in.MessageOut.clear();
      AppendNumberText(in.MessageOut, noun);
    }
    PrintMessage(in);
  }
  EndLine(in);
}

}  // namespace

void AnalyseCommand(Interpreter& in) {
  ParserState& parser = in.parser;
  AnalysedCommand& cmd = parser.command;

  // A repetition word runs the previous command again as it stands; the
  // words after it form a command of their own.
  if (parser.LastWord >= 0 && parser.WordTable[0].type == WORD_REPETITION) {
    parser.CommandRejected = false;
    parser.PendingCommandStart = parser.LastWord > 0 ? 1 : 0;
    ShowAnalysis(in);
    return;
  }

  // Pronouns stand for the previous command's second noun, else its noun,
  // for the whole of this command.
  parser.PronounReferent = cmd.Noun2 != 0 ? cmd.Noun2 : cmd.Noun;
  parser.CommandRejected = false;
  cmd.Noun = cmd.Noun2 = cmd.Verb = cmd.Prep = cmd.Partp = cmd.Adverb = 0;
  in.Var(VAR_WITH_COUNT) = 0;

  for (int r = 0; r <= parser.LastWord; ++r) {
    const WordRow& row = parser.WordTable[static_cast<size_t>(r)];
    int16_t type = row.type;
    int16_t index = row.index;
    // The row itself stays a pronoun: if a split hands it to the next
    // command, it stands for that command's referent.
    if (type == WORD_PRONOUN) {
      type = WORD_NOUN;
      index = parser.PronounReferent;
    }

    if ((r == 0 && type != WORD_ADVERB) || (r == 1 && type == WORD_VERB && cmd.Adverb != 0)) {
      if (type == WORD_VERB) {
        cmd.Verb = index;
      } else {
        Reply(in, "I Don't know how to ", WordText(parser, r), " something!");
      }
      continue;
    }
    // Everything after the start of the next command belongs to it.
    if (parser.PendingCommandStart != 0) continue;

    switch (type) {
      case WORD_VERB:
      case WORD_REPETITION:
        parser.PendingCommandStart = static_cast<int16_t>(r);
        break;
      case WORD_NOUN:
        AddNoun(in, r, index);
        break;
      case WORD_PREPOSITION:
        AddPreposition(in, index);
        break;
      case WORD_ADVERB:
        if (cmd.Adverb == 0) {
          cmd.Adverb = index;
        } else {
          TooManyElements(in);
        }
        break;
      default:
        Reply(in, "I don't know what ", WordText(parser, r), " means.");
        break;
    }
  }
  ShowAnalysis(in);
}

void DropLeadingWords(ParserState& parser, int n) {
  if (n <= 0) return;
  n = std::min(n, parser.LastWord + 1);
  for (int r = n; r <= parser.LastWord; ++r)
    parser.WordTable[static_cast<size_t>(r - n)] = parser.WordTable[static_cast<size_t>(r)];
  parser.LastWord -= n;
}

}  // namespace yarn
