#pragma once
#include "core/document/Document.h"

// The two chemical documents, declared once: the forms show them, and code
// may load and save them without a window.

// The product tracking document: the batch's stock, account and quantity, one
// line per ticked process type (its group and the group's person) with the
// type as the line's one child. The lines are written anew at every save.
const TDocumentKind &KimyaUrunTakipBelgesi();

// The companion form of a tracking document: the batch's header and one line
// per chemical used in a process.
const TDocumentKind &KimyaRefakatciBelgesi();
