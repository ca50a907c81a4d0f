// The main of every peer program the tests start (lumeno_peer): its writes are judged by the check of
// the money writers as the test program's own are, and a breach is handed to the test that started it.
#include "db/testing/WriteCheck.h"

int PeerMain(int argc, char** argv);

int main(int argc, char** argv)
{
    dbschema::CheckPeerWrites(argv[0]);
    return PeerMain(argc, argv);
}
