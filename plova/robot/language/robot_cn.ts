<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::ControllerRobotPage</name>
    <message>
        <location filename="../controllerrobotpage.cpp" line="50"/>
        <source>info,warning,error</source>
        <translation>信息,警告,错误</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="51"/>
        <source>warning,error</source>
        <translation>警告,错误</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="52"/>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="65"/>
        <source>Controller Setting</source>
        <translation>控制器设置</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="97"/>
        <source>System Info</source>
        <translation>系统信息</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="103"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="104"/>
        <source>Robot Type</source>
        <translation>机器人型号</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="105"/>
        <source>MAC Address</source>
        <translation>MAC 地址</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="109"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="115"/>
        <source>Reboot</source>
        <translation>重启</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="125"/>
        <source>Control cycle</source>
        <translation>控制周期</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="137"/>
        <source>Alias</source>
        <translation>别名</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="141"/>
        <location filename="../controllerrobotpage.cpp" line="185"/>
        <location filename="../controllerrobotpage.cpp" line="264"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="150"/>
        <location filename="../controllerrobotpage.cpp" line="326"/>
        <location filename="../controllerrobotpage.cpp" line="392"/>
        <source>System Time</source>
        <translation>系统时间</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="159"/>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="160"/>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="161"/>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="162"/>
        <source>Hour</source>
        <translation>时</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="163"/>
        <source>Minute</source>
        <translation>分</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="164"/>
        <source>Second</source>
        <translation>秒</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="184"/>
        <source>Change to local time</source>
        <translation>同步为本机时间</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="186"/>
        <source>Setting system time...</source>
        <translation>正在设置系统时间...</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="198"/>
        <source>Multi-loop encoder</source>
        <translation>多圈编码器</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="200"/>
        <source>Clear Alarm</source>
        <translation>清除报警</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="209"/>
        <source>IP Properties</source>
        <translation>IP 属性</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="216"/>
        <source>Configure</source>
        <translation>配置</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="218"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="230"/>
        <source>Ip</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="231"/>
        <source>Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="232"/>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="233"/>
        <source>DNS Server</source>
        <translation>DNS 服务器</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="258"/>
        <source>Log Save Levels</source>
        <translation>日志保存级别</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="266"/>
        <source>Levels</source>
        <translation>级别</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="358"/>
        <source>Make sure the configuration information is saved, Are you sure to reboot the controller now?</source>
        <translation>请确认配置信息已保存。确定现在重启控制器吗？</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="380"/>
        <location filename="../controllerrobotpage.cpp" line="383"/>
        <source>Set alias %1!</source>
        <translation>设置别名%1！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="380"/>
        <location filename="../controllerrobotpage.cpp" line="419"/>
        <source>succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="383"/>
        <location filename="../controllerrobotpage.cpp" line="422"/>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="419"/>
        <location filename="../controllerrobotpage.cpp" line="422"/>
        <source>Setting system time %1!</source>
        <translation>设置系统时间%1！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="439"/>
        <source>ip</source>
        <translation>IP</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="440"/>
        <source>mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="441"/>
        <source>gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="442"/>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="452"/>
        <source>pattern is invalid!</source>
        <translation>格式无效！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="481"/>
        <source>Config success, need to restart RC.</source>
        <translation>配置成功，需要重启控制器。</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="484"/>
        <source>Network configuration failed!</source>
        <translation>网络配置失败！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="519"/>
        <source>Log save levels was set successfully!</source>
        <translation>日志保存级别设置成功！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="522"/>
        <source>Log save levels was set failed!</source>
        <translation>日志保存级别设置失败！</translation>
    </message>
    <message>
        <location filename="../controllerrobotpage.cpp" line="534"/>
        <source>Log save level return invalid string.</source>
        <translation>控制器返回的日志保存级别无效。</translation>
    </message>
</context>
<context>
    <name>plova::Robot</name>
    <message>
        <location filename="../robot.cpp" line="26"/>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <location filename="../robot.cpp" line="27"/>
        <source>Safety</source>
        <translation>安全</translation>
    </message>
    <message>
        <location filename="../robot.cpp" line="28"/>
        <source>Communication</source>
        <translation>通讯</translation>
    </message>
    <message>
        <location filename="../robot.cpp" line="54"/>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
</context>
<context>
    <name>plova::UserGroup</name>
    <message>
        <location filename="../usergroup.cpp" line="49"/>
        <source>User Group</source>
        <translation>用户组</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="65"/>
        <source>User Level</source>
        <translation>用户等级</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="72"/>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="75"/>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="80"/>
        <source>Modify Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="85"/>
        <source>No user</source>
        <translation>无用户</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="87"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="89"/>
        <source>Selected User</source>
        <translation>所选用户</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="91"/>
        <source>Old Password</source>
        <translation>旧密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="93"/>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="95"/>
        <source>Confirm New Password</source>
        <translation>确认新密码</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>User Group Rights</source>
        <translation>用户组权限</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>Run program</source>
        <translation>运行程序</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="107"/>
        <source>Bug report</source>
        <translation>问题反馈</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>Admin</source>
        <translation>管理员</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>Edit program</source>
        <translation>编辑程序</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>Change robot settings</source>
        <translation>修改机器人设置</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="108"/>
        <source>God</source>
        <translation>超级用户</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="109"/>
        <source>All permissions to control the robot</source>
        <translation>拥有控制机器人的全部权限</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="192"/>
        <location filename="../usergroup.cpp" line="272"/>
        <source>Please select a user.</source>
        <translation>请选择用户。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="214"/>
        <source>Login failed.</source>
        <translation>登录失败。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="221"/>
        <source>User level changed to %1</source>
        <translation>用户已切换为 %1</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="276"/>
        <source>Please input the password.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="280"/>
        <source>Password does not match.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
    <message>
        <location filename="../usergroup.cpp" line="296"/>
        <source>Password of %1 changed successfully!</source>
        <translation>%1 的密码修改成功！</translation>
    </message>
</context>
</TS>
