// Links of a page through libgumbo's HTML5 parser: tags and attribute names
// are compared in capitals, as the rules of which attribute holds an
// address name them.
#include "links/ExtractLinks.h"

#include "links/PageChunks.h"
#include "links/ParseArena.h"
#include "model/Text.h"

#include <algorithm>
#include <fstream>
#include <gumbo.h>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace karvelo {

namespace {

// One tag and attribute pair whose value is taken as an address; both are written in capitals to
// match TagName and the upper-cased attribute name.
struct AddressAttribute {
    std::string_view tag;
    std::string_view attribute;
};

constexpr AddressAttribute kAnchor{"A", "HREF"};

// Used when anchorsOnly is false; a tag may appear with several attributes (IMG with HREF, SRC,
// LOWSRC and USEMAP).
constexpr AddressAttribute kAddressAttributes[] = {
    {"BASE", "HREF"},        {"A", "HREF"},          {"LINK", "HREF"},     {"AREA", "HREF"},
    {"IMG", "HREF"},         {"INPUT", "SRC"},       {"FRAME", "SRC"},     {"EMBED", "SRC"},
    {"IMG", "SRC"},          {"IFRAME", "SRC"},      {"FIG", "SRC"},       {"OVERLAY", "SRC"},
    {"SCRIPT", "SRC"},       {"BGSOUND", "SRC"},     {"IMG", "LOWSRC"},    {"BODY", "BACKGROUND"},
    {"TABLE", "BACKGROUND"}, {"TH", "BACKGROUND"},   {"TD", "BACKGROUND"}, {"FORM", "ACTION"},
    {"APPLET", "CODE"},      {"APPLET", "CODEBASE"}, {"IMG", "USEMAP"},
};

constexpr std::string_view kKeptPrefixes[] = {
    "http://", "ftp://", "mailto:", "gopher:", "https://", "telnet:", "file://"};

// With anchorsOnly only A with HREF counts; otherwise any pair in the table does, BASE HREF
// included, which is collected as a link like the rest.
bool TakesAddress(const std::string& tag, const std::string& attribute, bool anchorsOnly) {
    if (anchorsOnly)
        return tag == kAnchor.tag && attribute == kAnchor.attribute;
    return std::any_of(
        std::begin(kAddressAttributes), std::end(kAddressAttributes),
        [&](const AddressAttribute& a) { return a.tag == tag && a.attribute == attribute; });
}

// The element's name in capitals; a tag the parser does not know keeps the
// name it was written with.
std::string TagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return UpperCase(gumbo_normalized_tagname(element.tag));
    GumboStringPiece original = element.original_tag;
    // Cuts the original tag text down to its name, in place, before it is upper-cased; a missing
    // text gives an empty name.
    gumbo_tag_from_original_text(&original);
    return UpperCase(std::string(original.data ? original.data : "", original.length));
}

// Where the host part of an address ends: after "scheme://host".
size_t AuthorityEnd(const std::string& address) {
    const auto scheme = address.find("://");
    if (scheme == std::string::npos)
        return 0;
    const auto slash = address.find('/', scheme + 3);
    return slash == std::string::npos ? address.size() : slash;
}

} // namespace

std::string AbsoluteLink(std::string value, const std::string& base) {
    // Eight characters cover the longest kept prefix, so only that much is lower-cased.
    const std::string lower = LowerCase(value.substr(0, 8));
    for (std::string_view prefix : kKeptPrefixes)
        if (lower.starts_with(prefix))
            return value;
    std::string root = base;
    if (value.starts_with("//")) {
        const auto scheme = root.find("://");
        return (scheme == std::string::npos ? std::string("http:") : root.substr(0, scheme + 1)) +
               value;
    }
    // Each "../" takes the last folder off the base; the host stays.
    const size_t hostEnd = AuthorityEnd(root);
    while (value.starts_with("..")) {
        if (root.size() > hostEnd && root.back() == '/')
            root.pop_back();
        const auto slash = root.rfind('/');
        if (slash != std::string::npos && slash >= hostEnd)
            root.erase(slash);
        value.erase(0, std::min<size_t>(3, value.size()));
    }
    if (!value.starts_with('/'))
        value = "/" + value;
    if (root.ends_with('/'))
        root.pop_back();
    return root + value;
}

namespace {

// The tree is walked with an explicit stack instead of recursion, so deep nesting cannot exhaust
// the call stack.
void AddLinksOf(std::string_view html, const std::string& base, bool anchorsOnly,
                std::set<std::string>& links) {
    // The tree lives in the arena and goes with it, without a walk to free
    // its nodes one by one.
    ParseArena arena;
    // The options point the parser at this arena; the output is never destroyed by hand, and every
    // node goes with the arena when the function returns. Links are copied into strings first, so
    // they outlive it.
    const GumboOptions options = arena.Options();
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    std::vector<const GumboNode*> pending{output->root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        // Only element and template nodes have attributes and children worth reading; text,
        // comments and other nodes are skipped.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboElement& element = node->v.element;
        const std::string tag = TagName(element);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            // Attribute names are upper-cased to match the table; each matching attribute of an
            // element is read, not just the first.
            if (!TakesAddress(tag, UpperCase(attribute->name), anchorsOnly))
                continue;
            // Values that are empty after trimming give no link.
            if (std::string value = Trimmed(attribute->value); !value.empty())
                links.insert(AbsoluteLink(std::move(value), base));
        }
        // Children are pushed last first so that they are popped in document order.
        for (unsigned i = element.children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(element.children.data[i - 1]));
    }
}

} // namespace

std::vector<std::string> ExtractLinks(std::string_view html, const std::string& base,
                                      bool anchorsOnly) {
    // The set merges duplicates found in different chunks and keeps the links sorted in byte
    // order.
    std::set<std::string> links;
    for (const std::string_view piece : PageChunks(html))
        AddLinksOf(piece, base, anchorsOnly, links);
    return {links.begin(), links.end()};
}

std::optional<std::vector<std::string>>
ExtractLinksOfFile(const std::string& path, const std::string& base, bool anchorsOnly) {
    // Read in binary so the page's bytes reach the parser unchanged; a file that cannot be opened
    // gives nothing.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a failed read counts as an error; an empty file gives an empty page and so an empty
    // list.
    if (in.bad())
        return std::nullopt;
    // The view points into the stream's buffer, which lives until the call returns; the links are
    // copies.
    return ExtractLinks(bytes.view(), base, anchorsOnly);
}

} // namespace karvelo
