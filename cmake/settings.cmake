# Build settings: values that identify the publisher, its pages and its ad
# account. Placeholders by default; a release build passes the real ones.
set(BRIMWHISK_WEB_HOST "https://webservice.example.com" CACHE STRING "Scheme and host of the publisher's web service")
set(BRIMWHISK_ACTIVITY_CLASS "com/tovaline/brimwhisk/AppActivity" CACHE STRING "JNI class path of the app's main activity")
set(BRIMWHISK_FEEDBACK_CLASS "com/tovaline/brimwhisk/Feedback" CACHE STRING "JNI class path of the app's Feedback class")
set(BRIMWHISK_STORE_PAGE "https://play.google.com/store/apps/details?id=com.tovaline.brimwhisk" CACHE STRING "The app's own store page")
set(BRIMWHISK_STORE_SEARCH "https://play.google.com/store/apps/developer?id=Tovaline" CACHE STRING "Store search page for the publisher")
set(BRIMWHISK_SOCIAL_PAGE "https://www.facebook.com/tovaline" CACHE STRING "Publisher's social-media page")
set(BRIMWHISK_PRIVACY_PAGE "https://www.tovaline.example.com/privacy" CACHE STRING "Publisher's privacy page")
set(BRIMWHISK_AD_APP_ID "ca-app-pub-0000000000000000~0000000000" CACHE STRING "Ad network application identifier")
set(BRIMWHISK_AD_UNIT_1 "ca-app-pub-0000000000000000/0000000001" CACHE STRING "Ad unit identifier 1")
set(BRIMWHISK_AD_UNIT_2 "ca-app-pub-0000000000000000/0000000002" CACHE STRING "Ad unit identifier 2")
set(BRIMWHISK_AD_UNIT_3 "ca-app-pub-0000000000000000/0000000003" CACHE STRING "Ad unit identifier 3")
