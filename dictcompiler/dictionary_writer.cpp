// Writes the finished sub-dictionary graphs as a compiled dictionary file.

#include "dictcompiler/compiler_engine.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx::dictc {

namespace {
std::string fit(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}

std::uint32_t record_of(const Graph& g, NodeId id) {
  const TNode& n = g[id];
  const std::size_t c = n.Children.size();
  const unsigned kind = c >= 7 ? 7u : unsigned(c);
  const std::uint32_t ref = kind == 1 ? g[n.Children[0]].Index : n.LinkOffset;
  return dct::MakeRecord(n.Character, n.WordEnd, kind, ref);
}
}  // namespace

// The banner: three lines of 48, 16 and 16 characters and an empty line; byte 7 is the
// format version.
static const std::string kBanner = fit("LORVEX 2.0 Compiled Dictionary", 48) + "\r\n" + fit("lxpack", 16) + "\r\n" +
                                   fit("dictcompiler", 16) + "\r\n\r\n";

std::string DictCompiler::WriteDictionary(const CompileOptions& options) {
  sink_.Operation("Writing Dictionary File...");
  status("Writing File...");
  std::string out = kBanner;
  out += fit(options.name, dct::kNameSize) + "\r\n";
  out += fit(options.comment, dct::kCommentSize) + "\r\n";
  out += fit(options.timestamp.empty() ? NowText() : options.timestamp, dct::kDateSize) + "\r\n";
  out.push_back('\x1A');
  out.push_back(char(subdicts_.size()));
  out.push_back(char(charset_.size()));
  out += charset_;

  for (std::size_t s = 0; s < subdicts_.size(); ++s) {
    Graph& g = subdicts_[s].graph;  // compacted: node id = Index = pre-order position
    const auto n = std::uint32_t(g.ArenaSize());
    status("Writing Linking Records to COMPILE.TMP");
    std::string links;
    start_operation(n);
    for (NodeId id = 0; id < n; ++id) {
      TNode& node = g[id];
      node.LinkOffset = std::uint32_t(links.size());
      if (node.Children.size() >= 2) {
        if (node.Children.size() >= 7) links.push_back(char(node.Children.size()));
        for (NodeId c : node.Children) {
          const std::uint32_t index = g[c].Index;
          links.push_back(char(index & 0xFF));
          links.push_back(char((index >> 8) & 0xFF));
        }
      }
      tick();
    }
    end_operation();
    if (links.size() >= dct::kMaxLinkBytes)
      throw Exception("Error:  Sub-dictionary " + std::to_string(s + 1) + " needs " + std::to_string(links.size()) +
                      " bytes of link data, more than the file format allows.");
    status("Writing Node Records...");
    put_u32(out, n);
    put_u32(out, std::uint32_t(links.size()));
    start_operation(n);
    for (NodeId id = 0; id < n; ++id) {
      put_u32(out, record_of(g, id));
      tick();
    }
    end_operation();
    log("Link Record Bytes Written: " + std::to_string(links.size()));
    out += links;

    log("Writing Lookup Table");
    const auto& first = g[Graph::kRoot].Children;
    std::string letters;
    for (NodeId c : first) letters.push_back(char(g[c].Character));
    log(letters);
    out.push_back(char(first.size()));
    out += letters;
    for (NodeId c : first) put_u32(out, record_of(g, c));
  }
  // The file is replaced in one step, so a failed compile leaves the old one intact.
  WriteFileAtomically(options.output_path, out);
  log("Dictionary Written to File: " + options.output_path);
  status("");
  return out;
}

}  // namespace lx::dictc
