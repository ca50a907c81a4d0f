// The main of every peer program the tests start (lumeno_peer): its writes are judged by the check of
// the money writers as the test program's own are, and a breach is handed to the test that started it;
// its waits for another session's lock are said on standard output ("waiting").
#include "db/testing/PeerWaits.h"
#include "db/testing/WriteCheck.h"

int PeerMain(int argc, char** argv);

int main(int argc, char** argv)
{
    dbschema::CheckPeerWrites(argv[0]);
    dbschema::ReportPeerWaits();
    return PeerMain(argc, argv);
}
