#pragma once
// The element toolkit's page-element services for the text and CSS toolkits, which ask
// laid-out sizes, computed fonts, tag names and attribute changes of page elements but
// are built below this toolkit. The application registers them once at start-up.

// Registers the services (a process-wide object); calling it again changes nothing.
void RegisterElementToolkitServices();
