/*
 * Turns a Markdown answer into a flat list of text, rule and table blocks. The text is cut to a
 * byte limit, parsed into a tree by cmark-gfm, and the tree's enter and exit events are walked in
 * document order. One state object carries the open block, the open styles, lists and table; text
 * joins the open table cell or else the open block, and a flush moves that block to the result. If
 * parsing yields no tree or a limit is broken, the partial result is dropped and the cut text
 * comes back as one plain paragraph.
 */
#include "local_ai/answer_markdown.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <memory>
#include <optional>
#include <string_view>

#include "local_ai/excerpts.hpp"

namespace ts::local_ai {

namespace {

// One entry per open list, innermost last; the number is the one the next item will show.
struct OpenList {
    std::optional<std::int64_t> next_number;  // none for a bullet list
};

// The conversion's state while walking the parser's events.
struct MarkdownConversion {
    TextBlock current;
    std::vector<OpenList> lists;
    // The styles are counters, not flags, so that leaving an inner emphasis does not end an outer
    // one.
    int strong = 0;
    int emphasis = 0;
    int strikethrough = 0;
    int underline = 0;
    int quote_depth = 0;
    bool in_table = false;
    TableBlock table;
    TableRow row;
    // Set between entering and leaving a table cell; while it is set, push_span writes here
    // instead of to current.
    std::optional<TableCell> cell;
    // Counts over all tables of the answer and is not reset per table, since the limit is for the
    // whole answer.
    std::size_t cells = 0;
    std::vector<AnswerBlock> blocks;

    // Ends the open block and starts a fresh one that takes its indent and quote flag from the
    // state at this moment, so callers set kind, level or prefix after the call. A block with
    // neither text nor prefix is dropped, but an empty list item keeps its marker.
    void flush() {
        if (!current.spans.empty() || !current.prefix.empty())
            blocks.emplace_back(std::in_place_type<TextBlock>, std::move(current));
        current = TextBlock{};
        // The outermost list has indent 0. Without the check for no list, the unsigned subtraction
        // would wrap.
        current.indent = lists.empty() ? 0 : lists.size() - 1;
        current.quote = quote_depth > 0;
    }

    // Runs on entering and leaving a row and again at the table's end; the empty check keeps the
    // repeated calls from adding blank rows.
    void flush_row() {
        if (!row.empty()) table.rows.push_back(std::move(row));
        row.clear();
    }
};

// Text in the same style as the last span is appended to it, so "it", a soft break and "alic" in
// one emphasis become the single span "it alic".
void push_span(MarkdownConversion& state, std::string_view text, bool code) {
    // No text makes no span, so an empty code fence leaves no empty frame.
    if (text.empty()) return;
    AnswerSpan span;
    span.bold = state.strong > 0;
    span.italic = state.emphasis > 0;
    span.underline = state.underline > 0;
    span.strikethrough = state.strikethrough > 0;
    span.code = code || state.current.kind == TextKind::code_block;
    std::vector<AnswerSpan>& spans = state.cell ? *state.cell : state.current.spans;
    if (!spans.empty()) {
        AnswerSpan& last = spans.back();
        if (last.bold == span.bold && last.italic == span.italic &&
            last.underline == span.underline && last.strikethrough == span.strikethrough &&
            last.code == span.code) {
            last.text.append(text);
            return;
        }
    }
    span.text.assign(text);
    spans.push_back(std::move(span));
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The view points into memory owned by the node, so it must not outlive the tree.
std::string_view literal_of(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    return literal ? std::string_view(literal) : std::string_view();
}

struct CmarkParserDeleter {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct CmarkNodeDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct CmarkIterDeleter {
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

// Extension node types get their ids when they are registered, at run time, so they cannot be case
// labels and are told apart by name.
void handle_extension_node(MarkdownConversion& state, std::string_view type, bool entering) {
    if (type == "table") {
        if (entering) {
            // Text gathered before the table must be emitted first to keep document order.
            state.flush();
            state.in_table = true;
            state.table = TableBlock{};
            state.row.clear();
        } else {
            state.flush_row();
            state.blocks.emplace_back(std::in_place_type<TableBlock>, std::move(state.table));
            state.table = TableBlock{};
            state.in_table = false;
        }
    } else if (type == "table_row" || type == "table_header") {
        // Acts on both enter and exit; the header row is stored like the others and so comes first
        // in rows.
        state.flush_row();
    } else if (type == "table_cell") {
        if (entering) {
            state.cell = TableCell{};
        } else if (state.cell) {
            state.row.push_back(std::move(*state.cell));
            state.cell.reset();
            ++state.cells;
        }
    } else if (type == "strikethrough") {
        if (entering)
            ++state.strikethrough;
        else if (state.strikethrough > 0)
            --state.strikethrough;
    }
}

// Walks the parsed tree; false when a limit was broken.
bool convert_events(MarkdownConversion& state, cmark_node* root) {
    std::unique_ptr<cmark_iter, CmarkIterDeleter> iter(cmark_iter_new(root));
    std::size_t events = 0;
    std::size_t depth = 0;
    cmark_event_type event;
    while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
        cmark_node* node = cmark_iter_get_node(iter.get());
        if (node == root) continue;
        const bool entering = event == CMARK_EVENT_ENTER;
        const cmark_node_type type = cmark_node_get_type(node);
        // cmark sends no exit event for these types. Counting them in depth would raise it for
        // good, and a long flat answer would break the depth limit.
        const bool leaf = cmark_node_first_child(node) == nullptr &&
                          (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE ||
                           type == CMARK_NODE_HTML_INLINE || type == CMARK_NODE_HTML_BLOCK ||
                           type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK ||
                           type == CMARK_NODE_CODE_BLOCK || type == CMARK_NODE_THEMATIC_BREAK);
        if (!leaf) {
            if (entering)
                ++depth;
            else if (depth > 0)
                --depth;
        }
        ++events;
        // Tested before the event is handled: depth 32 still passes and 33 fails, while the 2048th
        // block stops the walk at the next event.
        if (events > kMaxMarkdownEvents || depth > kMaxMarkdownDepth ||
            state.blocks.size() >= kMaxAnswerBlocks || state.cells >= kMaxAnswerTableCells)
            return false;

        switch (type) {
            case CMARK_NODE_PARAGRAPH:
                if (entering) {
                    // An item's marker waits in current.prefix when its first paragraph opens.
                    // Flushing without this check would split "3. one" into a block with the
                    // marker alone and one with the text.
                    if (!state.current.spans.empty()) state.flush();
                } else {
                    state.flush();
                }
                break;
            case CMARK_NODE_HEADING:
                state.flush();
                if (entering) {
                    state.current.kind = TextKind::heading;
                    state.current.level =
                        static_cast<std::uint8_t>(cmark_node_get_heading_level(node));
                }
                break;
            case CMARK_NODE_BLOCK_QUOTE:
                state.flush();
                if (entering) {
                    ++state.quote_depth;
                    // The quote's first paragraph does not flush, so the
                    // fresh block must already know it is quoted.
                    state.current.quote = true;
                } else if (state.quote_depth > 0) {
                    --state.quote_depth;
                }
                break;
            case CMARK_NODE_CODE_BLOCK:
                // A code block is one leaf holding its text.
                state.flush();
                state.current.kind = TextKind::code_block;
                push_span(state, literal_of(node), true);
                state.flush();
                break;
            case CMARK_NODE_LIST:
                state.flush();
                if (entering) {
                    OpenList list;
                    // A bullet list leaves next_number empty, which is how its items know to show
                    // a bullet.
                    if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST)
                        list.next_number = cmark_node_get_list_start(node);
                    state.lists.push_back(list);
                } else if (!state.lists.empty()) {
                    state.lists.pop_back();
                }
                break;
            case CMARK_NODE_ITEM: {
                state.flush();
                if (!entering || state.lists.empty()) break;
                OpenList& list = state.lists.back();
                // Numbers are counted from the list's start, not read from each item: a list
                // starting at 3 shows "3.", then "4.".
                if (list.next_number) {
                    state.current.prefix = std::to_string(*list.next_number) + ".";
                    ++*list.next_number;
                } else {
                    state.current.prefix = "•";
                }
                // A task item is still an ordinary item by node type; its type string alone tells
                // it apart. The box replaces the bullet or number set above.
                if (std::string_view(cmark_node_get_type_string(node)) == "tasklist")
                    state.current.prefix =
                        cmark_gfm_extensions_get_tasklist_item_checked(node) ? "☑" : "☐";
                break;
            }
            case CMARK_NODE_EMPH:
                if (entering)
                    ++state.emphasis;
                else if (state.emphasis > 0)
                    --state.emphasis;
                break;
            case CMARK_NODE_STRONG:
                if (entering)
                    ++state.strong;
                else if (state.strong > 0)
                    --state.strong;
                break;
            case CMARK_NODE_IMAGE:
                // The alt text arrives as child text between the two events, so the result reads
                // "[Image: alt]"; the image's address is not used.
                push_span(state, entering ? "[Image: " : "]", false);
                break;
            case CMARK_NODE_TEXT:
                push_span(state, literal_of(node), false);
                break;
            case CMARK_NODE_CODE:
                push_span(state, literal_of(node), true);
                break;
            case CMARK_NODE_HTML_INLINE: {
                const std::string_view html = literal_of(node);
                if (equals_ignoring_case(html, "<u>")) {
                    // Past the cap a further opening tag is ignored, so the counter stays bounded.
                    if (state.underline < kMaxUnderlineNesting) ++state.underline;
                } else if (equals_ignoring_case(html, "</u>")) {
                    if (state.underline > 0) --state.underline;
                } else {
                    push_span(state, html, false);
                }
                break;
            }
            case CMARK_NODE_HTML_BLOCK:
                // Nothing is flushed here; the raw text stays in current until a later block or
                // the final flush emits it.
                push_span(state, literal_of(node), false);
                break;
            case CMARK_NODE_SOFTBREAK:
                push_span(state, " ", false);
                break;
            case CMARK_NODE_LINEBREAK:
                push_span(state, "\n", false);
                break;
            case CMARK_NODE_THEMATIC_BREAK:
                state.flush();
                state.blocks.emplace_back(std::in_place_type<RuleBlock>);
                break;
            default:
                // Links arrive here too and match no name, so their target is dropped while their
                // child text is still shown.
                handle_extension_node(state, cmark_node_get_type_string(node), entering);
                break;
        }
    }
    return true;
}

std::vector<AnswerBlock> plain_paragraph(std::string_view text) {
    TextBlock block;
    block.spans.push_back(AnswerSpan{.text = std::string(text)});
    return {std::move(block)};
}

}  // namespace

std::vector<AnswerBlock> parse_answer_markdown(std::string_view text) {
    const std::string_view converted = cut_to_boundary(text, kMaxAnswerMarkdownBytes);
    // Must come before the lookups below, which find an extension by name only once it is
    // registered.
    cmark_gfm_core_extensions_ensure_registered();
    std::unique_ptr<cmark_parser, CmarkParserDeleter> parser(cmark_parser_new(CMARK_OPT_DEFAULT));
    // Extensions have to be attached before the text is fed, or tables would be parsed as ordinary
    // paragraphs.
    for (const char* name : {"table", "strikethrough", "tasklist"})
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    cmark_parser_feed(parser.get(), converted.data(), converted.size());
    std::unique_ptr<cmark_node, CmarkNodeDeleter> root(cmark_parser_finish(parser.get()));
    if (!root) return plain_paragraph(converted);

    MarkdownConversion state;
    if (!convert_events(state, root.get())) return plain_paragraph(converted);
    // Emits text still open at the end, such as a closing HTML block.
    state.flush();
    // A member is not moved implicitly on return; without std::move the whole list would be
    // copied.
    return std::move(state.blocks);
}

}  // namespace ts::local_ai
