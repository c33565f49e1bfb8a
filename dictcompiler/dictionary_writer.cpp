// Writes the finished sub-dictionary graphs as a compiled dictionary file.

#include "dictcompiler/compiler_engine.h"
#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx::dictc {

namespace {
// The 32-bit record of a node. Its kind is the child count capped at 7. With one child, the record
// points at that child's Index directly. Otherwise it points at the node's offset in the link
// area, so WriteDictionary must have set LinkOffset first. Example: 3 children give kind 3 and the
// offset of their three 16-bit indices.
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
static const std::string kBanner = FixedField("LORVEX 2.0 Compiled Dictionary", 48) + "\r\n" +
                                   FixedField("lxpack", 16) + "\r\n" + FixedField("dictcompiler", 16) + "\r\n\r\n";

std::string DictCompiler::WriteDictionary(const CompileOptions& options) {
  sink_.Operation("Writing Dictionary File...");
  status("Writing File...");
  std::string out = kBanner;
  out += FixedField(options.name, dct::kNameSize) + "\r\n";
  out += FixedField(options.comment, dct::kCommentSize) + "\r\n";
  out += FixedField(options.timestamp.empty() ? NowText() : options.timestamp, dct::kDateSize) + "\r\n";
  out.push_back('\x1A');
  // The counts of sub-dictionaries and characters take one byte each.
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
      // Nodes with 0 or 1 child write nothing here, so their offset equals the next node's.
      node.LinkOffset = std::uint32_t(links.size());
      // A node with 2 to 6 children writes only its children's indices, since the count is in the
      // record's kind. A node with 7 or more writes a count byte first. For example, 8 children
      // take 1 + 8 * 2 = 17 bytes.
      if (node.Children.size() >= 2) {
        if (node.Children.size() >= 7) links.push_back(char(node.Children.size()));
        for (NodeId c : node.Children) AppendLE16(links, std::uint16_t(g[c].Index));
      }
      tick();
    }
    end_operation();
    // The check comes after building the whole area and before anything of this sub-dictionary is
    // added to out.
    if (links.size() >= dct::kMaxLinkBytes)
      throw Exception("Error:  Sub-dictionary " + std::to_string(s + 1) + " needs " + std::to_string(links.size()) +
                      " bytes of link data, more than the file format allows.");
    status("Writing Node Records...");
    // Each sub-dictionary is written as its node count, its link byte count, one record per node
    // in id order, the link bytes, and then the lookup table.
    AppendLE32(out, n);
    AppendLE32(out, std::uint32_t(links.size()));
    start_operation(n);
    for (NodeId id = 0; id < n; ++id) {
      AppendLE32(out, record_of(g, id));
      tick();
    }
    end_operation();
    log("Link Record Bytes Written: " + std::to_string(links.size()));
    out += links;

    log("Writing Lookup Table");
    // The lookup table holds the root's children: their count, their characters, and their
    // records, which are built the same way as node records.
    const auto& first = g[Graph::kRoot].Children;
    std::string letters;
    for (NodeId c : first) letters.push_back(char(g[c].Character));
    log(letters);
    out.push_back(char(first.size()));
    out += letters;
    for (NodeId c : first) AppendLE32(out, record_of(g, c));
  }
  // The file is replaced in one step, so a failed compile leaves the old one intact.
  WriteFileAtomically(options.output_path, out);
  log("Dictionary Written to File: " + options.output_path);
  status("");
  // The bytes written are also returned to the caller.
  return out;
}

}  // namespace lx::dictc
