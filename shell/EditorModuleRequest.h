/* The boundary between the program and an editor module: a shared library that exports Invoke.
   Plain C, so a module can be written in any language that builds a shared library; the program
   loads the module by path for one call, resolves Invoke by name and closes the library again. */
#ifndef TOLVANE_EDITOR_MODULE_REQUEST_H
#define TOLVANE_EDITOR_MODULE_REQUEST_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The program's allocator: a block of that many bytes, or null (0 bytes, too large, no memory).
   The reply must be one such block; the program releases every block after the call. */
typedef void* (*editor_module_allocator_fn)(size_t count);

/* Five pointer-sized fields in this order; a field the command does not use is null. The block
   and its texts belong to the program and are valid only during the call. */
typedef struct InvokeRequest {
    editor_module_allocator_fn allocator;
    const char* project_path; /* the project file */
    const char* command;      /* "getalleditors", "geteditor", "init", "edit" or "rclick" */
    const char* editor_name;
    const char* parameter; /* "rclick": "0x%08X %d %d", window handle, cursor x and y */
} InvokeRequest;

/* The reply: "EC0x", the result code in hexadecimal, a colon and the message, zero-terminated,
   in a block from the request's allocator; or null. */
typedef char* (*editor_module_invoke_fn)(InvokeRequest* request);

/* Exported by every editor module. */
char* Invoke(InvokeRequest* request);

#ifdef __cplusplus
}
#endif

#endif
