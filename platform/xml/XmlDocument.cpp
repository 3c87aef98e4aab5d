#include "platform/xml/XmlDocument.h"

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
    return m_node ? NodeOf(m_node).text().get() : "";
}

void XmlElement::SetText(std::string_view text) {
    if (!m_node)
        return;
    // Text split by a comment or a processing instruction is several pieces: setting only the first
    // would leave the others to join it when the written file is read again ("5<!---->0" read as 5,
    // written as "50"). So every piece goes and the element holds exactly this text.
    pugi::xml_node node = NodeOf(m_node);
    for (pugi::xml_node child = node.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            node.remove_child(child);
        child = next;
    }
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

} // namespace dk
