#pragma once

// The picture links of documents (TBL_FORMS_RESIM: per form and document the
// path of one picture file) with "SP_FORMS_RESIM_LIST;1",
// "SP_FORMS_RESIM_INSERT_UPDATE;1" and "SP_FORMS_RESIM_DELETE;1"; and the list
// of the change-log window, "SP_LOG_BROWSE;1", over the change-log table.
void RegisterPicturesDatabase();
