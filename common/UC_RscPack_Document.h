// A document (".ztb") is a scrambled resource pack. Both programs make an unscrambled copy of
// it in their work folder and read that copy as a pack; these routines keep the reading road
// honest towards the user: the document's pack is checked before anything is copied, only the
// pack is copied, and a refusal names the document, never the scratch copy.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// "The file <Document> is not a Zentrel Browser document."
std::string NotADocumentText(const std::string& Document);

// Reads and unscrambles, where they lie in Document, only the pack's header, its item count
// and its item records, and returns the pack's extent: where the data of its last item ends,
// the items' data lying back to back after the records as the writer lays them out. Whatever
// the file holds beyond that is no part of the pack. Refuses (rtl::EPackError,
// NotADocumentText) a file that cannot be a document: one shorter than the header or longer
// than a pack can be (2 GiB), without the pack's sign 101, whose header places the item count
// or the first item's data outside the file, or whose records or items' data, as the count
// and the records give them, lie outside the file. So a large file that is no document is
// refused before it is copied. EFOpenError when Document cannot be read.
int64_t CheckDocumentHead(const std::string& Document);

// Writes Copy, the unscrambled pack of Document (scratch of a work folder, never flushed):
// CheckDocumentHead, then only the pack's extent of the file, however long the file is.
void CopyDocumentPack(const std::string& Document, const std::string& Copy);

// Runs Read, which reads Copy, the unscrambled copy of Document; a refusal of the pack that
// names Copy is raised again naming Document.
void ReadDocumentCopy(const std::string& Document, const std::string& Copy, const std::function<void()>& Read);
