#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace dk {

// A handle to one element of an XmlDocument; empty when a look-up found nothing. Valid while its
// document lives.
class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return m_node != nullptr; }

    std::string Name() const;
    // The first child element with that name, or an empty handle.
    XmlElement Child(std::string_view name) const;
    XmlElement AppendChild(std::string_view name);
    // The child elements, in document order.
    std::vector<XmlElement> Children() const;
    // The element's text content (its first text or CDATA child), "" when it has none.
    std::string Text() const;
    // Replaces the element's text content, keeping its child elements.
    void SetText(std::string_view text);

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

// An XML document read from or written to text, with path selection of elements.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Parses a whole document (any encoding pugixml detects, a byte-order mark allowed). Returns false
    // with a reason (and an empty document) when the text is not a well-formed document with one root.
    bool Parse(std::string_view bytes, std::string* error = nullptr);

    // Starts a new document with the declaration <?xml version=".." encoding=".." standalone=".."?>.
    void Reset(std::string_view version, std::string_view encoding, std::string_view standalone);
    // Replaces the declaration (or adds one in front): ToText writes UTF-8 whatever the document read
    // said, so a rewritten document must say so too.
    void SetDeclaration(std::string_view version, std::string_view encoding, std::string_view standalone);
    XmlElement AppendRoot(std::string_view name);

    // The first element matched by a path of element names separated by "/", from the document
    // ("DataInfo/Data"), or an empty handle.
    XmlElement SelectElement(std::string_view path) const;

    // UTF-8 text of the whole document, indented, with the declaration when it has one.
    std::string ToText() const;

private:
    std::unique_ptr<pugi::xml_document> m_doc;
};

} // namespace dk
