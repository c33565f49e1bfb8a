#include "dictcompiler/compiler_engine.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx::dictc {

const char* const kNoNameMessage =
    "You are attempting to compile a dictionary\r\n"
    "without assigning it a name.  Since the\r\n"
    "component uses this name to identify the\r\n"
    "available dictionaries for the user, a\r\n"
    "name should be assigned to every\r\n"
    "dictionary.";

namespace {

// A word list that begins with a UTF-16 byte-order mark, as UTF-8; false for any other.
// Unpaired surrogates become U+FFFD, which no code page holds, so their words are refused.
bool utf16_to_utf8(std::string_view bytes, std::string& out) {
  const bool little = bytes.substr(0, 2) == "\xFF\xFE", big = bytes.substr(0, 2) == "\xFE\xFF";
  if (!little && !big) return false;
  out.clear();
  const auto unit = [&](std::size_t i) {
    const auto a = std::uint8_t(bytes[i]), b = std::uint8_t(bytes[i + 1]);
    return char32_t(little ? a | b << 8 : a << 8 | b);
  };
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return true;
}

std::string pad_left(std::int64_t value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

std::int64_t percent(std::int64_t part, std::int64_t whole) {
  return whole == 0 ? 0 : std::llround(double(part) * 100.0 / double(whole));
}
}  // namespace

void DictCompiler::start_operation(std::uint64_t max) {
  progress_.counter = 0;
  progress_.total = max;
  sink_.OperationStarted();
}

void DictCompiler::end_operation() {
  sink_.OperationEnded();
  sink_.ProcessMessages();
}

void DictCompiler::clear_marks(Graph& g) {
  status("Marking DAWG Nodes Unseen...");
  start_operation(tree_size_);
  for (std::size_t id = 0; id < g.ArenaSize(); ++id) {
    g[NodeId(id)].Seen = false;
    tick();
  }
  end_operation();
}

// ---- 1. Reading the word list ---------------------------------------------------------

void DictCompiler::add_line(std::string_view line, bool utf8) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return;  // empty or blanks only: skipped silently
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  const auto shown = [&] { return utf8 ? Utf8ToCp1252Lossy(line) : std::string(line); };
  if (line.find(' ') != std::string_view::npos) {
    log("Error:  Word has embedded spaces: " + shown() + "  removed from dictionary.");
    return;
  }
  // An ASCII line is its own word in the code page: most lines are taken as they are.
  std::string_view word = line;
  if (utf8 && std::any_of(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; })) {
    if (!Utf8ToCp1252(line, converted_)) {
      log("Error:  Word has characters outside the code page: " + shown() + "  removed from dictionary.");
      return;
    }
    word = converted_;
  }
  if (word.find('\0') != std::string_view::npos) {
    log("Error:  Word holds a NUL character: " + shown() + "  removed from dictionary.");
    return;
  }
  if (word.size() > dct::kMaxWordLength) {
    log("Error:  Word has " + std::to_string(std::int64_t(word.size())) + " characters (at most " +
        std::to_string(dct::kMaxWordLength) + " allowed): " + std::string(word.substr(0, 40)) +
        "...  removed from dictionary.");
    return;
  }
  tree_.AddWord(word);
  ++words_loaded_;
}

void DictCompiler::ReadWordList(const std::string& path) {
  Unload();
  tree_ = LetterTree();
  progress_.live_nodes = 1;
  words_loaded_ = 0;
  sink_.Operation("Loading Word List...");
  status("Reading words from file: " + path);
  std::string bytes;
  try {
    bytes = ReadStreamBytes(path);  // a pipe or <(sort -u words) as well as a file
  } catch (const Exception& e) {
    throw EInOutError(std::string("Cannot read the word list: ") + e.what());
  }
  if (std::string utf8; utf16_to_utf8(bytes, utf8)) {
    log("The word list is UTF-16: converted.");
    bytes = std::move(utf8);
  }
  bytes.resize(BeforeEofMark(bytes).size());
  const std::string_view text(bytes);
  tree_.Reserve(text.size() + 1);  // a tree never has more nodes than characters
  start_operation(text.size());
  ForEachWordFileLine(
      text,
      [&](std::string_view line, bool utf8, std::size_t next) {
        add_line(line, utf8);
        progress_.live_nodes = std::int64_t(tree_.Size());
        progress_.counter = next;
        sink_.ProcessMessages();
      },
      [&](const std::string& warning) { log(warning); });
  end_operation();
  tree_read_ = true;
  tree_size_ = std::uint64_t(progress_.live_nodes);
  status(std::to_string(progress_.live_nodes) + " Nodes Loaded");
  log(std::to_string(std::int64_t(words_loaded_)) + " Words Loaded... " + std::to_string(progress_.live_nodes) +
      " Nodes Created");
}

// ---- 2. Character set and its order ---------------------------------------------------

void DictCompiler::BuildCharacterSet() {
  sink_.Operation("Optimizing...");
  charset_.clear();
  counts_.fill(0);
  start_operation(std::uint64_t(progress_.live_nodes));
  status("Building Character Set...");
  std::array<int, 256> position;
  position.fill(-1);
  tree_.PreOrder(
      [&](std::uint8_t ch) {
        int& pos = position[ch];
        if (pos < 0) {
          pos = int(charset_.size());
          charset_.push_back(char(ch));
        }
        ++counts_[std::size_t(pos)];
      },
      [this] { tick(); });
  status("Optimizing Character Set for lookup speed...");
  for (std::size_t i = 0; i + 1 < charset_.size(); ++i)
    for (std::size_t j = i + 1; j < charset_.size(); ++j)
      if (counts_[j] > counts_[i]) {
        std::swap(charset_[i], charset_[j]);
        std::swap(counts_[i], counts_[j]);
      }
  end_operation();
  log("Optimal Character Set: (by language frequency)");
  log(charset_);
}

// ---- 3. Passes -------------------------------------------------------------------------

void DictCompiler::assign_heights() {
  sink_.Operation("Assigning Node Heights and Sorting Children...");
  status("Assigning Node Heights and Sorting Child Nodes");
  if (tree_read_) {
    // The letter tree just read becomes its minimal graph at once, and this pass reports
    // its work on the tree as later passes report theirs (see minimise).
    start_operation(tree_.Size());
    const auto tree_nodes = std::int64_t(tree_.Size());
    current_ = tree_.Minimise(&progress_.live_nodes, [this] { tick(); });
    tree_ = LetterTree();
    tree_read_ = false;
    progress_.live_nodes = tree_nodes;
    end_operation();
  }
  Graph& g = current_;
  start_operation(std::uint64_t(progress_.live_nodes));
  // Every graph has each node before its children in the arena, so the reverse of the
  // arena order handles children before their parent, as a post-order walk does. The
  // children's order is left as it is: sort_by_frequency decides it.
  for (std::size_t k = g.ArenaSize(); k-- > 0;) {
    TNode& n = g[NodeId(k)];
    std::uint8_t h = 0;
    for (NodeId c : n.Children) h = std::max(h, g[c].Height);
    n.Height = std::uint8_t(h + 1);
    tick();
  }
  end_operation();
  log("Children Sorted.  Heights Assigned.  Root Height: " + std::to_string(g.Height()));
}

void DictCompiler::minimise(Graph& g) {
  sink_.Operation("Optimizing the DAWG.");
  const std::int64_t total = progress_.live_nodes;
  const unsigned root_height = g.Height();

  status("Collecting Pointer Lists...");
  // Every graph is minimal already (the letter tree was minimised as a whole, and a
  // graph split off a minimal one is minimal), but each pass reports the work of
  // minimising the letter tree of its words top-down, whose size live_nodes holds. At
  // height h that tree, its greater heights merged, has one node for each parent of each
  // node of height h of the graph; merging them removes all but one copy of the node's
  // sub-tree each.
  std::vector<std::int64_t> tree_nodes(root_height + 1, 0), tree_removed(root_height + 1, 0);
  const std::vector<std::uint64_t> sizes = g.TreeSizes();
  for (std::size_t id = 1; id < g.ArenaSize(); ++id) {
    const TNode& n = g[NodeId(id)];
    const auto parents = std::int64_t(n.Parents.size());
    tree_nodes[n.Height] += parents;
    tree_removed[n.Height] += (parents - 1) * std::int64_t(sizes[id]);
  }

  for (unsigned h = root_height; h-- > 1;) {
    status("Getting Pointer List for height: " + std::to_string(h));
    const std::int64_t count = tree_nodes[h];
    status("Collected " + std::to_string(count) + " pointers.  Sorting the list...");
    status("Node Depth: " + std::to_string(h) + "  Total Nodes At This Depth: " + std::to_string(count));
    const std::int64_t before = progress_.live_nodes;
    start_operation(std::uint64_t(count));
    progress_.live_nodes -= tree_removed[h];
    progress_.counter = std::uint64_t(count);
    sink_.ProcessMessages();
    end_operation();
    ++progress_.heights_done;
    const std::int64_t removed = before - progress_.live_nodes;
    log("Depth " + pad_left(h, 2) + " Nodes: " + pad_left(count, 6) + " Removed: " + pad_left(removed, 6) + " (" +
        pad_left(percent(removed, total), 2) + "%)");
  }
  const std::int64_t removed = total - progress_.live_nodes;
  log("Removed TOTAL: " + std::to_string(removed) + " Nodes   (" + std::to_string(percent(removed, total)) + "%)");
  log(std::to_string(progress_.live_nodes) + " Nodes Remain.");
}

void DictCompiler::sort_by_frequency(Graph& g) {
  status("Sorting nodes for optimal lookup time");
  log("Sorting nodes by character set frequency");
  log(charset_);
  std::array<std::uint8_t, 256> rank{};
  for (std::size_t i = 0; i < charset_.size(); ++i) rank[std::uint8_t(charset_[i])] = std::uint8_t(i);
  start_operation(std::uint64_t(progress_.live_nodes));
  for (std::size_t id = 0; id < g.ArenaSize(); ++id) {
    TNode& n = g[NodeId(id)];
    std::sort(n.Children.begin(), n.Children.end(),
              [&](NodeId a, NodeId b) { return rank[g[a].Character] < rank[g[b].Character]; });
    tick();
  }
  end_operation();
}

void DictCompiler::reindex(Graph& g) {
  sink_.Operation("Re-Indexing DAWG...");
  status("Parsing DAWG");
  start_operation(std::uint64_t(progress_.live_nodes));
  progress_.counter = g.PreOrder().size();
  end_operation();
  log("DAWG Nodes Re-Indexed");
}

void DictCompiler::finish(Graph& g) { g.Compact(); }

Graph DictCompiler::split(Graph& g) {
  sink_.Operation("Constructing New DAWG...");
  const NodeId root = Graph::kRoot;
  // The new graph's root exists from the start of the split and counts among the live
  // nodes the estimate starts from.
  std::int64_t estimate = progress_.live_nodes + 1;
  std::uint32_t kept = 0;
  // The first letters that move, and the nodes the staying ones reach after each round
  // (empty before the first: all of them). g itself changes only in its root's children,
  // which are the staying letters after each round.
  IdList moving;
  std::vector<std::uint8_t> staying;
  std::vector<NodeId> reached;  // what the staying letters reach, in pre-order
  // A node's tree size depends only on the nodes below it, which no round changes.
  const std::vector<std::uint64_t> sizes = g.TreeSizes();
  for (;;) {
    clear_marks(g);
    status("Finding Removal Victoms... Long Process... Please Wait.");
    // A node is marked when every parent is; counting the unmarked parents makes that
    // test constant-time. Parents that left in an earlier round do not count.
    std::vector<std::uint32_t> unmarked(g.ArenaSize(), 0);
    for (std::size_t id = 0; id < g.ArenaSize(); ++id) {
      const IdList& parents = g[NodeId(id)].Parents;
      if (staying.empty())
        unmarked[id] = std::uint32_t(parents.size());
      else if (staying[id])
        unmarked[id] = std::uint32_t(std::count_if(parents.begin(), parents.end(), [&](NodeId p) { return staying[p]; }));
    }
    const auto mark = [&](NodeId id) {
      g[id].Seen = true;
      for (NodeId c : g[id].Children) --unmarked[c];
    };
    mark(root);
    const IdList first = g[root].Children;
    // The walk below a letter visits a node once per path to it, as a recursive visit
    // does, and lowers the estimate at each visit at which all its parents are marked. A
    // node settled (it and everything below it marked) would only lower the estimate once
    // per path below it and mark nothing: that is its tree size, taken at once.
    std::vector<std::uint8_t> settled(g.ArenaSize(), 0);
    const auto enter = [&](NodeId x) {  // true when the children are to be visited
      tick();
      if (settled[x]) {
        estimate -= std::int64_t(sizes[x]);
        return false;
      }
      // The staying first letter's node may also end other words (a shared leaf): it is
      // never marked, so the old graph keeps it and whatever lies below it.
      if (unmarked[x] == 0 && x != first[0]) {
        if (!g[x].Seen) mark(x);
        --estimate;
      }
      return true;
    };
    struct Frame {
      NodeId node;
      std::uint32_t next;  // the child to visit next
    };
    std::vector<Frame> stack;
    // From the last first letter back; the first one always stays, so the old graph
    // never loses all its words to the new one.
    for (std::size_t k = first.size(); k-- > 1 && estimate > std::int64_t(max_nodes);) {
      if (enter(first[k])) stack.push_back({first[k], 0});
      while (!stack.empty()) {
        Frame& f = stack.back();
        const IdList& children = g[f.node].Children;
        if (f.next < children.size()) {
          const NodeId c = children[f.next++];
          if (enter(c)) stack.push_back({c, 0});
          continue;
        }
        bool all = g[f.node].Seen;
        for (NodeId c : children) all = all && settled[c];
        settled[f.node] = all;
        stack.pop_back();
      }
      log("Node Removal: " + std::string(1, char(g[first[k]].Character)) + " " + std::to_string(estimate) +
          " Nodes Remain.");
    }
    g[root].Seen = false;
    // A pass that can move no first letter (each left is shared with the words that
    // stay) would repeat itself forever.
    if (std::none_of(first.begin() + 1, first.end(), [&g](NodeId c) { return g[c].Seen; }))
      throw Exception("Error:  The words beginning with \"" + std::string(1, char(g[first[0]].Character)) + "\" need " +
                      std::to_string(g.PreOrder().size()) + " nodes, more than one sub-dictionary can hold.");

    // Every word below a marked first letter moves to the new graph (with any nodes it
    // shares with the staying first letter), and no staying word passes through a
    // marked node: every parent of a marked node is marked. Two nodes below the first
    // letters are equal whatever first letters there are, so the part of this minimal
    // graph below the marked letters is already the minimal graph of the words that
    // move: it is taken over as it is instead of being spelt out as a letter tree and
    // minimised again.
    for (NodeId c : first)
      if (g[c].Seen) moving.push_back(c);
    status("Removing Victom Nodes...");
    for (std::size_t id = 1; id < g.ArenaSize(); ++id)
      if (g[NodeId(id)].Seen) tick();
    g[root].Children.erase_if([&g](NodeId c) { return g[c].Seen; });

    status("Re-Counting DAWG Nodes... please wait...");
    reached = g.PreOrder();
    kept = std::uint32_t(reached.size());
    log("Old graph reduced to " + std::to_string(kept) + " nodes.");
    if (kept <= max_nodes) break;
    if (g[root].Children.size() <= 1)
      throw Exception("Error:  The words beginning with \"" + std::string(1, char(g[g[root].Children[0]].Character)) +
                      "\" need " + std::to_string(kept) + " nodes, more than one sub-dictionary can hold.");
    staying.assign(g.ArenaSize(), 0);
    for (NodeId id : reached) staying[id] = 1;
    estimate = kept;  // the estimate fell faster than the graph: move further letters
  }
  subdicts_.back().node_count = kept;

  status("Re-Counting DAWG Nodes... please wait...");
  // The old graph is the part the staying letters reach, copied out; what the moving
  // letters reach stays in place as the new graph.
  Graph old = g.ReachableCopy(reached);
  g[root].Children = moving;
  g.KeepReachable();
  Graph moved = std::move(g);
  g = std::move(old);
  // The count is that of the letter tree of the words that move, as the minimisation
  // of the next pass reports its work on that tree (see minimise).
  std::int64_t tree = 1;
  for (NodeId c : moving) tree += std::int64_t(sizes[c]);
  progress_.live_nodes = tree;
  log("New trie contains " + std::to_string(progress_.live_nodes) + " nodes to optimize.");
  return moved;
}

void DictCompiler::RunPasses() {
  bool another_pass = true;
  while (another_pass) {
    assign_heights();
    clear_marks(current_);
    minimise(current_);
    another_pass = progress_.live_nodes > std::int64_t(max_nodes);
    clear_marks(current_);
    sort_by_frequency(current_);
    clear_marks(current_);
    reindex(current_);
    if (another_pass && subdicts_.size() == 254)
      throw Exception("Error:  The word list needs more than 255 sub-dictionaries.");
    subdicts_.push_back(TSubDict{std::move(current_), std::uint32_t(progress_.live_nodes)});
    Graph& g = subdicts_.back().graph;
    if (another_pass) {
      progress_.compile_max += g.Height() + 9;
      current_ = split(g);
      clear_marks(current_);
    } else {
      finish(g);  // the last graph: no current graph remains
    }
  }
}

void DictCompiler::Unload() {
  sink_.Operation("Unloading Word List...");
  status("Unloading DAWG from Memory");
  for (TSubDict& sd : subdicts_) {
    progress_.live_nodes = sd.node_count;
    start_operation(sd.node_count);
    for (std::uint32_t i = 0; i < sd.node_count; ++i) {
      --progress_.live_nodes;
      tick();
    }
    end_operation();
  }
  subdicts_.clear();
  tree_ = LetterTree();
  tree_read_ = false;
  progress_.live_nodes = 0;
}

void DictCompiler::Compile(const CompileOptions& options) {
  // Writing the dictionary over its own word list would destroy the list.
  std::error_code ec;
  if (std::filesystem::equivalent(options.input_path, options.output_path, ec))
    throw Exception("The output file \"" + options.output_path + "\" is the word list itself; nothing is written.");
  max_nodes = options.max_nodes;
  progress_.heights_done = 0;
  progress_.compile_max = 46;
  ReadWordList(options.input_path);
  BuildCharacterSet();
  RunPasses();
  WriteDictionary(options);
  Unload();
}

}  // namespace lx::dictc
