-- Statistics requests as the app sends them: varied books, pages, languages and sessions.
-- After STATS_SECONDS it asks for /privacy instead, which stores nothing: requests still in
-- flight when wrk closes its connections then cannot leave rows that wrk never saw answered.
local books = {
  "Popo_and_the_rabbit", "Tim_is_going_to_Kindergarten", "Who_Is_Better", "Mini_Wants_To_Play",
  "Candies_are_bad_for_teeth", "Kate_arrives_in_a_new_neighborhood", "Mishi_goes_to_sleep",
  "Tedi_and_the_Ballon", "The_Flying_Unicorns", "Magic_Box",
}
local places = { {"us", "en"}, {"de", "de"}, {"il", "iw"}, {"cn", "zh-cn"}, {"NONE", "en"}, {"fr", "fr"} }
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  sent = 0
  stored = 0
  refused = 0
  deadline = os.time() + tonumber(os.getenv("STATS_SECONDS") or "1000000")
end

function request()
  if os.time() >= deadline then
    return wrk.format("GET", "/privacy")
  end
  sent = sent + 1
  local place = places[math.random(#places)]
  local page = math.random(12)
  local path = "/apps/Books/stats.php?cnt=" .. place[1] .. "&lng=" .. place[2] ..
    "&bk=" .. books[math.random(#books)] .. "&pg=" .. page .. "&ses=" .. math.random(0, 999999)
  if page == 12 then
    path = path .. "&las=1"
  end
  return wrk.format("GET", path)
end

function response(status, headers, body)
  if status == 200 and body == "ok\n" then
    stored = stored + 1
  elseif status ~= 200 then
    refused = refused + 1
  end
end

-- One machine-readable line for the script around wrk.
function done(summary, latency, requests)
  local ok, bad, asked = 0, 0, 0
  for _, thread in ipairs(threads) do
    asked = asked + thread:get("sent")
    ok = ok + thread:get("stored")
    bad = bad + thread:get("refused")
  end
  -- wrk calls request() once on the first thread to check the script; that one is never sent.
  asked = asked - 1
  io.write(string.format("RESULT sent=%d requests=%d ok200=%d refused=%d socket_errors=%d rps=%.0f p50_ms=%.2f p99_ms=%.2f\n",
    asked, summary.requests, ok, bad,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout,
    summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
