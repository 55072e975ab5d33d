#pragma once
// The element toolkit's page-element services for the text and CSS toolkits, which ask
// laid-out sizes, computed fonts, tag names and attribute changes of page elements but
// are built below this toolkit.

// Registers everything the element library lends the libraries below it: the page-element
// services (one process-wide object). Part of the program's start-up (StartUp, document/);
// calling it again changes nothing.
void RegisterElementServices();
