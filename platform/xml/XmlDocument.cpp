#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <pugixml.hpp>
#include <sstream>

namespace dk {

namespace {
pugi::xml_node NodeOf(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}
} // namespace

// --- XmlElement -------------------------------------------------------------------------------

std::string XmlElement::Name() const {
    return m_node ? NodeOf(m_node).name() : "";
}

XmlElement XmlElement::Parent() const {
    if (!m_node)
        return {};
    const pugi::xml_node parent = NodeOf(m_node).parent();
    return XmlElement(parent.type() == pugi::node_element ? parent.internal_object() : nullptr);
}

XmlElement XmlElement::Child(std::string_view name) const {
    if (!m_node)
        return {};
    const std::string key(name);
    return XmlElement(NodeOf(m_node).child(key.c_str()).internal_object());
}

XmlElement XmlElement::AppendChild(std::string_view name) {
    if (!m_node)
        return {};
    const std::string key(name);
    return XmlElement(NodeOf(m_node).append_child(key.c_str()).internal_object());
}

std::vector<XmlElement> XmlElement::Children() const {
    std::vector<XmlElement> out;
    if (m_node)
        for (pugi::xml_node child : NodeOf(m_node).children())
            if (child.type() == pugi::node_element)
                out.push_back(XmlElement(child.internal_object()));
    return out;
}

std::string XmlElement::Text() const {
    std::string out;
    if (m_node)
        for (pugi::xml_node child : NodeOf(m_node).children())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                out += child.value();
    return out;
}

bool XmlElement::HasChildElements() const {
    return m_node &&
           NodeOf(m_node).find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
}

void XmlElement::SetText(std::string_view text) {
    if (!m_node)
        return;
    // Text split by a comment is several pieces that the reader joins; leaving any piece or child in
    // place would change the value when the written file is read again. So everything goes.
    pugi::xml_node node = NodeOf(m_node);
    while (pugi::xml_node child = node.first_child())
        node.remove_child(child);
    node.text().set(std::string(text).c_str());
}

// --- XmlDocument ------------------------------------------------------------------------------

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Parse(std::string_view bytes, std::string* error) {
    m_doc->reset();
    // Kept as read: the declaration, the text of an element that is all white space (white space
    // between elements is still dropped) and line ends, since the writer does not escape a carriage
    // return. So a text read, written and read again stays the same.
    const unsigned options =
        (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result = m_doc->load_buffer(bytes.data(), bytes.size(), options);
    if (!result) {
        if (error)
            *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        m_doc->reset();
        return false;
    }
    if (!m_doc->document_element()) {
        if (error)
            *error = "no root element";
        m_doc->reset();
        return false;
    }
    return true;
}

void XmlDocument::Reset(std::string_view version, std::string_view encoding, std::string_view standalone) {
    m_doc->reset();
    SetDeclaration(version, encoding, standalone);
}

void XmlDocument::SetDeclaration(std::string_view version, std::string_view encoding,
                                 std::string_view standalone) {
    for (pugi::xml_node node = m_doc->first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_declaration)
            m_doc->remove_child(node);
        node = next;
    }
    pugi::xml_node decl = m_doc->prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = std::string(version).c_str();
    decl.append_attribute("encoding") = std::string(encoding).c_str();
    decl.append_attribute("standalone") = std::string(standalone).c_str();
}

XmlElement XmlDocument::AppendRoot(std::string_view name) {
    const std::string key(name);
    return XmlElement(m_doc->append_child(key.c_str()).internal_object());
}

XmlElement XmlDocument::SelectElement(std::string_view path) const {
    try {
        const pugi::xpath_node match = m_doc->select_node(std::string(path).c_str());
        return XmlElement(match.node().type() == pugi::node_element ? match.node().internal_object()
                                                                    : nullptr);
    } catch (const pugi::xpath_exception&) {
        return {}; // not a path of element names
    }
}

std::string XmlDocument::ToText() const {
    std::ostringstream out;
    m_doc->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

namespace {

// Counts the bytes a node is written as, without keeping them.
struct CountingWriter : pugi::xml_writer {
    size_t bytes = 0;
    void write(const void*, size_t size) override { bytes += size; }
};

size_t WrittenSize(pugi::xml_node node) {
    CountingWriter counter;
    node.print(counter, "", pugi::format_raw, pugi::encoding_utf8);
    return counter.bytes;
}

struct Bounder {
    int maxDepth;
    size_t maxBytes;
    std::function<bool(pugi::xml_node_struct*)> known;
    XmlDocument::Trimmed trimmed;

    // Drops the elements under `node` (at `depth`) that lie deeper than maxDepth; never descends
    // further, so the walk is bounded by maxDepth whatever the document's depth.
    void CutDeeper(pugi::xml_node node, int depth) {
        for (pugi::xml_node child = node.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            if (child.type() == pugi::node_element) {
                if (depth + 1 > maxDepth) {
                    node.remove_child(child);
                    ++trimmed.tooDeep;
                } else {
                    CutDeeper(child, depth + 1);
                }
            }
            child = next;
        }
    }

    // The children of a known node (at `depth`; the document at 0).
    void Walk(pugi::xml_node node, int depth) {
        for (pugi::xml_node child = node.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            const bool element = child.type() == pugi::node_element;
            if (child.type() == pugi::node_declaration) {
                // the document's own, rewritten on every save
            } else if (element && known(child.internal_object())) {
                Walk(child, depth + 1);
            } else if (element && depth + 1 > maxDepth) {
                node.remove_child(child);
                ++trimmed.tooDeep;
            } else {
                if (element)
                    CutDeeper(child, depth + 1);
                const size_t size = WrittenSize(child);
                if (trimmed.keptBytes + size > maxBytes) {
                    node.remove_child(child);
                    ++trimmed.overBudget;
                } else {
                    trimmed.keptBytes += size;
                }
            }
            child = next;
        }
    }
};

// Cleans one node's name, value and attributes; counts what changed.
int CleanNode(pugi::xml_node node) {
    int changed = 0;
    auto clean = [&changed](const char* text, auto set) {
        if (!IsXmlSafeText(text)) {
            set(XmlSafeText(text).c_str());
            ++changed;
        }
    };
    clean(node.name(), [&](const char* t) { node.set_name(t); });
    clean(node.value(), [&](const char* t) { node.set_value(t); });
    for (pugi::xml_attribute attribute : node.attributes()) {
        clean(attribute.name(), [&](const char* t) { attribute.set_name(t); });
        clean(attribute.value(), [&](const char* t) { attribute.set_value(t); });
    }
    return changed;
}

// Length of the valid UTF-8 sequence of an allowed code point at text[i], 0 for a byte that starts
// none, and -1 for a valid sequence of a code point XML forbids.
int AllowedSequence(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return lead >= 0x20 || lead == 0x09 || lead == 0x0A || lead == 0x0D ? 1 : -1;
    int length = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + static_cast<size_t>(length) > text.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0; // overlong, beyond Unicode, or a surrogate
    return code == 0xFFFE || code == 0xFFFF ? -1 : length;
}

} // namespace

XmlDocument::Trimmed XmlDocument::BoundUnknown(int maxDepth, size_t maxBytes,
                                               const std::function<bool(XmlElement)>& known) {
    Bounder bounder{
        maxDepth, maxBytes, [&known](pugi::xml_node_struct* node) { return known(XmlElement(node)); }, {}};
    bounder.Walk(*m_doc, 0);
    return bounder.trimmed;
}

int XmlDocument::Clean() {
    // Iterative: a document may be deeper than the stack.
    int changed = 0;
    for (pugi::xml_node node = m_doc->first_child(); node;) {
        changed += CleanNode(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent() == *m_doc ? pugi::xml_node() : node.parent();
        if (node)
            node = node.next_sibling();
    }
    return changed;
}

bool IsXmlSafeText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const int length = AllowedSequence(text, i);
        if (length <= 0)
            return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

std::string XmlSafeText(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int length = AllowedSequence(text, i);
        if (length > 0) {
            out.append(text.substr(i, static_cast<size_t>(length)));
            i += static_cast<size_t>(length);
        } else if (length == 0) {
            out += kReplacement;
            ++i;
        } else {
            i += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 3; // U+FFFE and U+FFFF take 3 bytes
        }
    }
    return out;
}

} // namespace dk
