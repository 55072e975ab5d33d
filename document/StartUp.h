#pragma once
// The program's start-up: the process-wide objects and the services every library lends the
// libraries below it, in one fixed order. The program calls it once on its main thread before
// any other thread exists; the test programs of the toolkits call it too, so they run with
// exactly the registrations the program has. Calling it again changes nothing.
//
// The order, each step needing only those before it:
//   1. the global objects of the text library (ConstructGlobalObjects);
//   2. the charset service the text library's conversions create (platform);
//   3. the CSS library's services: the text buffer's CSS questions and the tag analyser's
//      parsers (RegisterCssServices);
//   4. the element library's page-element services (RegisterElementServices);
//   5. the document library's page-node services (RegisterDocumentServices).
// The slots that windows fill (the design view, the design document and its colours, the
// display) are filled by those windows when they are made, not here.
void StartUp();
