// resource_coredefs.h: ids of DO1-CoreDefs.rc.
#define IDPNG_INFOSM                    101
#define IDPNG_CLOSESM                   104
#define IDPNG_HELPBOOKSM                106
