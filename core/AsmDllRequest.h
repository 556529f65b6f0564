#pragma once
/* The boundary between the program and the assembly source library tidewell.so: the request
   block of asmff1_load and asmff1_save and the three exports. Plain C: the program resolves the
   exports by name with dlsym and never links the library. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The caller's allocator; every text the library hands back is allocated through it. */
typedef char* (*asmdll_allocator_fn)(size_t count);

/* Eight pointer-sized fields in this order; the caller owns the block and all it points to. The
   library never reads, clears or frees the three out fields; it sets them only as noted. */
typedef struct AsmDllRequest {
    asmdll_allocator_fn allocator; /* in */
    const char* varmap;            /* in: map<N>{NAME=int, ...} */
    const char* payload;           /* in: the operation's input */
    const char* asm_path;          /* in: the .asm file read or rewritten */
    const char* dialogue_ini;      /* in: dialogue operations only */
    char* response;                /* out: "readdialogue" only, zero-terminated */
    size_t response_length;        /* out: its length without the terminator */
    char* message;                 /* out: codes 4 and 6: "In <export>, <text>" */
} AsmDllRequest;

typedef int (*asmff1_getasmtype_fn)(char* buf, size_t len);
typedef int (*asmff1_data_fn)(const char* op, AsmDllRequest* req, unsigned char* rom, size_t size);

/* Exported by tidewell.so. */
int asmff1_getasmtype(char* buf, size_t len);
int asmff1_load(const char* op, AsmDllRequest* req, unsigned char* rom, size_t size); /* asmtorom, readdialogue */
int asmff1_save(const char* op, AsmDllRequest* req, unsigned char* rom, size_t size); /* romtoasm, writedialogue */

#ifdef __cplusplus
}
#endif

/* The library's file version, compiled into it after this tag so that it can be found by reading
   the file, without loading it: the tag, the version, a zero byte. */
#define TIDEWELL_VERSION_TAG "TIDEWELL-VERSION:"
#define TIDEWELL_FILE_VERSION "1.0.6.0"
