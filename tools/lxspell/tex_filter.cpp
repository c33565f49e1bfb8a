/*
 * Blanks TeX markup out of a text in one pass from left to right, overwriting in place so that
 * every remaining character keeps its position. Each backslash starts a command whose name is
 * read, and each unescaped % starts a comment that runs to the end of its line. For commands on
 * the names list the blanked span is stretched over the optional and first braced arguments, whose
 * ends group_end finds by counting nesting.
 */
#include "tools/lxspell/tex_filter.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace lx::lxspell {

namespace {

// Only ASCII letters form a command name, so in "\emph2" the name is emph and the 2 stays.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Commands whose first braced argument holds names, keys or files, not text.
bool takes_names(std::string_view command) {
  // Only exact names match: \section is not listed, so its braced title stays in the text and is
  // checked.
  static constexpr std::string_view kNames[] = {"begin",
                                                "end",
                                                "ref",
                                                "eqref",
                                                "pageref",
                                                "autoref",
                                                "cref",
                                                "label",
                                                "cite",
                                                "citep",
                                                "citet",
                                                "nocite",
                                                "usepackage",
                                                "documentclass",
                                                "input",
                                                "include",
                                                "includegraphics",
                                                "bibliography",
                                                "bibliographystyle",
                                                "url",
                                                "href",
                                                "newcommand",
                                                "renewcommand",
                                                "newenvironment",
                                                "pagestyle",
                                                "thispagestyle",
                                                "setlength",
                                                "addtolength",
                                                "hspace",
                                                "vspace",
                                                "color",
                                                "textcolor",
                                                "setcounter",
                                                "addtocounter",
                                                "usetikzlibrary",
                                                "lstinline",
                                                "verb"};
  return std::find(std::begin(kNames), std::end(kNames), command) != std::end(kNames);
}

// Blanks text[from, to), line breaks excepted.
void blank(std::string& text, std::size_t from, std::size_t to) {
  // The bound on text.size() lets callers pass the text's end, which group_end returns for a group
  // left open.
  for (std::size_t i = from; i < to && i < text.size(); ++i)
    if (text[i] != '\n' && text[i] != '\r') text[i] = ' ';
}

// The end of the group that opens at text[i] with open and closes with close, nested
// groups included; the text's end when it never closes.
std::size_t group_end(const std::string& text, std::size_t i, char open, char close) {
  // Depth reaches 1 only if the character at i is open. A backslash skips the next character, so
  // \{ inside the group leaves depth alone; for "{a{b}c}" starting at 0 the result is 7.
  int depth = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] == open) ++depth;
    if (text[i] == close && --depth == 0) return i + 1;
  }
  return text.size();
}

}  // namespace

void BlankTexCommands(std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '%') {
      // find gives npos on the last line, and min turns it into the text's end. An escaped \%
      // never gets here, because the backslash branch consumes it.
      const std::size_t end = std::min(text.find('\n', i), text.size());
      blank(text, i, end);
      i = end;
      continue;
    }
    if (text[i] != '\\') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && is_letter(text[end])) ++end;
    // A backslash at the very end of the text blanks only itself.
    if (end == i + 1 && end < text.size()) ++end;  // a control symbol: \\, \%, \{
    const std::string command = text.substr(i + 1, end - i - 1);
    if (takes_names(command)) {
      // Spaces and a star may stand between the name and its argument, as in "\begin {figure}".
      std::size_t arg = end;
      while (arg < text.size() && (text[arg] == ' ' || text[arg] == '*')) ++arg;
      if (arg < text.size() && text[arg] == '[') arg = group_end(text, arg, '[', ']');
      // Only a following brace moves end: "\cite[p. 3]{k}" is blanked through the closing brace,
      // but an optional argument with no braced one after it stays. For \href only the first
      // argument, the address, is blanked; the link text is still checked.
      if (arg < text.size() && text[arg] == '{') end = group_end(text, arg, '{', '}');
    }
    blank(text, i, end);
    i = end;
  }
}

}  // namespace lx::lxspell
