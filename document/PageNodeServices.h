#pragma once
// The document toolkit's page-node services for the tag analyser of the text toolkit,
// which builds page nodes of the design document from analysed source text but cannot
// itself reach the document. The application registers them once at start-up.

// Registers the services (a process-wide object); calling it again changes nothing.
void RegisterDocumentToolkitServices();
