#!/usr/bin/env bash
# Kills a table writer at random moments ROUNDS times (200 by default), or
# (full-disk-pack) makes a write fail ROUNDS times, and checks table, memos
# and indexes after each.
# Usage: scripts/crash-test.sh [ROUNDS] [MODE]   (after scripts/build.sh)
#   mixed            (default) an exclusive writer doing appends, updates,
#                    deletes, pack, reindex and zap; prints what was in flight
#                    and how often the index was found unclean and rebuilt
#   root-split       an exclusive appender whose index root splits every few
#                    appends
#   shared-survivor  a shared writer killed while another process keeps the
#                    table open; prints how often a shared open refused the
#                    stale index
#   torn             a writer (exclusive and shared by turns) rewriting
#                    records that cross a 4 KiB page, killed mostly as a post
#                    begins; every record must read as one version; prints
#                    how many torn records the next open put back
#   survivors        two shared writers rewriting records that cross a page;
#                    one is killed inside a record write (mostly with the
#                    record's first page written and the rest not) while the
#                    other goes on, the dead one's record among its saves;
#                    every record must read as one version at the next open;
#                    prints how many torn records were put back and by whom,
#                    how many were left torn and how many saves were refused
#   survivors-page   two shared writers changing records inside one page, with
#                    two tags; one is killed (mostly once its record is in the
#                    file and before its keys) while the other goes on, the
#                    dead one's record among its saves; prints how many of the
#                    survivor's saves after the kill were refused
#   copied-folder    a shared writer rewriting records across pages is
#                    killed (mostly inside a record write, the record torn);
#                    the data folder is copied whole to another and the copy
#                    opened (alone, exclusive, with another open by turns):
#                    every record must read as one version; prints how many
#                    torn records the copy put back and how many it left
#   shared-memo      one workstation rewrites memos of random records to
#                    random lengths (killed at a random moment each round)
#                    while another reads records and then their memos; every
#                    memo read must be its record's; prints the reads, those
#                    whose record had changed, and the faults of each kind
#   recover-folder   a workstation dies inside an undo scope (at a random
#                    write, or between a record and its keys) while another
#                    keeps the tables open; that one puts back the dead one's
#                    work (as every Refresh does) and is killed at a random
#                    write of it; a third workstation (open all the while, or
#                    the next start) must find the tables as before the dead
#                    scope, keys included; prints how many plays were killed
#   recover-race     two workstations that kept the tables open put back one
#                    dead workstation's work at once, ROUNDS times (then one
#                    stopped before each write of its play while the other
#                    looks): the tables as one player leaves them, neither
#                    going on from tables put back in part
#   full-disk-pack   packs, zaps and reindexes (exclusive) of random tables
#                    whose disk runs out, or which meet one I/O error, at a
#                    random write; prints how many failed and how the seeks
#                    of every record fared in the same session and after the
#                    next open (none may find another record)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-200}
mode=${2:-mixed}
bin="$top/build/bin/test_platform_xbase"
[ -x "$bin" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
case "$mode" in
  mixed) filter='CrashSafety.KilledAtRandomMomentsTableAndIndexesAgree' ;;
  root-split) filter='CrashSafety.KilledAppenderWhoseRootSplitsOftenLeavesAnIndexThatOpens' ;;
  shared-survivor) filter='CrashSafety.SharedOpensAfterAKilledWriterNeverUseAStaleIndex' ;;
  torn) filter='CrashSafety.KilledWhileRewritingRecordsAcrossPagesLeavesEachRecordOneVersion' ;;
  survivors) filter='CrashSafety.AWriterKilledInsideAWriteWhileAnotherWritesOnLeavesNoTornRecord' ;;
  survivors-page) filter='CrashSafety.AWriterKilledBetweenARecordAndItsKeysLeavesNoSaveRefused' ;;
  copied-folder) filter='CrashSafety.ACopiedFolderMendsTheTornRecordsItWasCopiedWith' ;;
  shared-memo) filter='CrashSafety.AWorkstationReadingMemosWhileAnotherRewritesThemReadsEachRecordsOwn' ;;
  full-disk-pack) filter='FullDiskPack.OperationsOnADiskThatRunsOutAtRandomLeaveTableAndIndexAgreeing' ;;
  recover-folder) filter='RecoverFolderTest.AWorkstationKilledWhilePuttingBackADeadOnesWorkLeavesItToTheNext'
                  bin="$top/build/bin/test_foundation" ;;
  recover-race) filter='RecoverFolderTest.TwoWorkstationsPuttingBackOneDeadWritersWorkGiveWhatOneGives'
                bin="$top/build/bin/test_foundation" ;;
  *) echo "unknown mode: $mode (mixed, root-split, shared-survivor, torn, survivors, survivors-page, copied-folder, shared-memo, full-disk-pack, recover-folder, recover-race)" >&2; exit 2 ;;
esac
[ -x "$bin" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
start=$(date +%s)
TALVEX_CRASH_ROUNDS="$rounds" "$bin" --gtest_filter="$filter"
echo "$rounds kills ($mode) in $(( $(date +%s) - start )) s"
