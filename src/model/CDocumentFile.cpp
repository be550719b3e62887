// Reading and writing a document's file through the object archive.
#include "model/CDocument.h"

// Until the archive lands, documents cannot be read from or written to files.
bool CDocument::OnOpenDocument(const std::string&) { return false; }
bool CDocument::OnSaveDocument(const std::string&) { return false; }
