#pragma once
// The document toolkit's page-node services for the tag analyser of the text toolkit,
// which builds page nodes of the design document from analysed source text but cannot
// itself reach the document.

// Registers everything the document library lends the libraries below it: the page-node
// services (one process-wide object). Part of the program's start-up (StartUp); calling it
// again changes nothing.
void RegisterDocumentServices();
